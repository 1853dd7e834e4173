// What the sniffs of the text formats share: a file's head taken line by
// line, and a line checked as one record (its hex digit pairs and its
// checksum), so that a line of text before the records (a title, a tool's
// banner) does not hide them.
#pragma once

#include <cstddef>
#include <string_view>

namespace rw {

// The lines of the head looked at for records.
inline constexpr int kSniffLines = 8;

// The hex digit pairs of text (no other character but a trailing CR),
// their byte values summed into sum and counted in count; false when a
// digit is left over or another character is there.
bool hex_pairs(std::string_view text, unsigned& sum, std::size_t& count);

// Whether line is an Intel hex record: ":", its count, address, type, data
// and a checksum that holds; its type when it is.
bool ihex_record_line(std::string_view line, int& type);
// Whether line is an S-record: "S", a type digit, a count that matches the
// pairs after it and a checksum that holds.
bool srec_record_line(std::string_view line);

// The first kSniffLines lines of head, one at a time, without their LF;
// false from the call after the last.
class HeadLines {
 public:
  explicit HeadLines(std::string_view head) : head_(head) {}
  bool next(std::string_view& line);

 private:
  std::string_view head_;
  std::size_t at_ = 0;
  int lines_ = 0;
};

}  // namespace rw
