// The dry run of a Write (--dry-run): the Write's questions and window, then
// one pass of the source through the job's window and alignment into a sink
// that keeps nothing, with the board left alone (nothing is powered, no port
// is touched). Prints on standard output what the Write would program: the
// part's address range, the bytes and their sink addresses, the lanes the
// alignment takes from the image, the FFh bytes that need no programming,
// sum-16 and CRC-32; the figures are those of the Write's own summary.
#pragma once

#include <string>

namespace rw {

struct Context;
struct JobParams;

// 0 when the source was read to its end with data in the window and none
// dropped (romwriter_tty's status then 5, as for a Write that went well);
// -1 otherwise (status 0, or the "Exit" path of a parameter error).
int dry_run_write(Context& cx);

// Which bytes of the image the alignment takes, in words, e.g. "every byte"
// or "byte 0 of every 2 (part byte 0)".
std::string lanes_text(const JobParams& job);

}  // namespace rw
