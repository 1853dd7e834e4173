// VC.CFG, the voltage table: a count line of three digits and CR LF, then
// that many lines of 30 characters and CR LF. "VCCROM  " and "VPPROM  "
// lines name a setting (columns 11-17) and its DAC code (19-22; a VPPROM
// line also a second code, 24-27); any other line is a comment.
#pragma once

namespace rw {

struct Context;

inline constexpr int kVcHeaderLength = 5;
inline constexpr int kVcLineLength = 32;

// Reads VC.CFG into the voltage table. 0; a file that is missing or
// malformed ends the program with status 1 after naming the file and line.
int vc_load(Context& cx);

}  // namespace rw
