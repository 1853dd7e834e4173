// The addresses of a binary write file that hold data, as opposed to the
// FFh of a gap or of a hole. The file nearly always grows in address order;
// what it holds is kept as runs, each a stretch of addresses whose data
// lanes repeat every four bytes (every byte; the even or the odd bytes of a
// 16-bit image; one byte of four), so that an image costs one run per piece
// of data, not per byte, whatever the alignment. Bytes put below the file's
// end afterwards (a record that follows a higher one) are kept apart as
// intervals.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace rw {

class HeldAddresses {
 public:
  // The unit for address at, which is at or past every address seen so
  // far: a data byte or not (a hole, a gap's FFh).
  void append(int32_t at, bool data);
  // n data bytes for the addresses from at on (as many appends).
  void append_data(int32_t at, int32_t n) {
    if (open_.hi == at && open_.lanes == 0xF && open_.hi - open_.lo >= 4) {
      open_.hi = at + n;  // the usual case: a run of every byte goes on
      return;
    }
    append_each(at, n);
  }
  // A data byte put at address at, below the file's end. True when the
  // address held one already (the new byte replaced it).
  bool place(int32_t at);

  bool holds(int32_t at) const;
  // The data addresses below end, and the lowest and highest of them
  // (false when there is none).
  int64_t count_below(int64_t end) const;
  bool bounds_below(int64_t end, int32_t& low, int32_t& high) const;
  // flags[i] := 1 where address from + i holds data, else 0 (i < n).
  void mark(int32_t from, int32_t n, uint8_t* flags) const;

 private:
  struct Run {
    int32_t lo = 0;     // the first address, a data byte
    int32_t hi = 0;     // past the last address
    uint8_t lanes = 0;  // bit (address & 3) set: the address holds data
    bool has(int32_t a) const { return a >= lo && a < hi && ((lanes >> (a & 3)) & 1) != 0; }
  };
  void append_each(int32_t at, int32_t n);
  static int64_t count_in(const Run& r, int64_t end);
  // The run that may hold a, or null.
  const Run* run_at(int32_t a) const;
  void close_open();

  std::vector<Run> runs_;              // closed runs, ascending and apart
  Run open_;                           // the run being appended to; empty when lo == hi
  std::map<int32_t, int32_t> placed_;  // [lo, hi) put below the end where nothing was held
};

}  // namespace rw
