// ROM.CFG used in place: lines of 64 characters and CR LF, line k at byte
// 66 x k. Lines 0-11 are the header (job values in 4-8, the record count in
// line 10, the current device in line 11); line 12 + i holds record i.
// Every access reads or writes one line at its offset, in the bytes read
// when the file was opened; a commit writes the changed file whole.
#pragma once

#include <string>
#include <string_view>

namespace rw {

struct Context;

inline constexpr int kCfgLineLength = 66;  // 64 characters and CR LF
inline constexpr int kCfgTextLength = 64;
inline constexpr int kCfgHeaderLines = 12;
inline constexpr int kCfgCountLine = 10;
inline constexpr int kCurrentRecord = -1;  // record number of line 11

// Opens ROM.CFG: the first place (the current directory, then the one named
// by "ROM") where it opens read/write; when it opens for writing in neither,
// the first where it may be read, read-only. When it is found in no place
// the program ends with status 1. Nested calls share the open file; each
// romdef_close undoes one romdef_open, and the last one commits.
int romdef_open(Context& cx);
void romdef_close(Context& cx);

// What makes the open catalogue unusable as a whole, as "<path> line <n>:
// <problem>": a header line or a counted record line missing or not 64
// characters and CR LF, or a record count that is not three digits. Empty
// when the file is sound.
std::string romdef_problem(const Context& cx);

// Puts the lines written since the file was opened or last committed on the
// disk: the whole new file beside the old one, synced and renamed over it.
// 0, or -1 after an alert naming the file and the system's reason; the
// catalogue then holds what the disk holds (the old file).
int romdef_commit(Context& cx);
// Drops the lines written since the last commit: the catalogue is read
// again from the disk.
void romdef_discard(Context& cx);
// Reads the open catalogue again from the disk, whatever was written since
// the last commit. 0, or -1 after an alert (the bytes stay as they were).
int romdef_reread(Context& cx);

// The record count of line 10 (000-999), also kept in DeviceState; -1 after
// a report when the line is missing or malformed, or the file holds fewer
// records than it counts.
int romdef_count_get(Context& cx);
// Writes the three digits of line 10. 0 or -1.
int romdef_count_put(Context& cx, int count);

// Reads record i (-1: the current device, line 11). The 66 bytes come back
// with CR LF replaced by one blank (65 characters). -1 after a report when
// the line is missing, lacks its CR LF or holds other characters in a digit
// column.
int romdef_line_read(Context& cx, int i, std::string& line);
// Writes the first 64 characters of line (blank-padded) and CR LF as record
// i (on the disk at the next commit). Refused (-1) where it would leave a
// gap behind the end of the file.
int romdef_line_write(Context& cx, int i, std::string_view line);

// Header line k (0-11) as 64 characters, and its writer; the same checks
// as the record lines (no digit columns).
int cfg_header_read(Context& cx, int k, std::string& text);
int cfg_header_write(Context& cx, int k, std::string_view text);

// "<path> line <n>: <problem>" as an alert (n counted from 1).
void cfg_report(Context& cx, int k, std::string_view problem);

}  // namespace rw
