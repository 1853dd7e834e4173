/*
 * Decides whether a line of text is a well-formed hex record. HeadLines cuts the head into lines,
 * and the two record checks pass the digits after the line's mark to hex_pairs, then test the
 * count byte and the checksum against its totals.
 */
#include "core/transfer/media/head_lines.h"

namespace rw {
namespace {

int digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// Adds to sum and count without clearing them, so callers start both at 0.
bool hex_pairs(std::string_view text, unsigned& sum, std::size_t& count) {
  if (text.ends_with('\r')) text.remove_suffix(1);
  if (text.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int hi = digit(text[i]);
    const int lo = digit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    sum += static_cast<unsigned>(hi * 16 + lo);
    ++count;
  }
  return true;
}

bool ihex_record_line(std::string_view line, int& type) {
  if (!line.starts_with(':')) return false;
  unsigned sum = 0;
  std::size_t count = 0;
  // Five pairs are the least a record has: count, two address bytes, type and checksum. This also
  // makes the fixed positions read below exist and hold digits.
  if (!hex_pairs(line.substr(1), sum, count) || count < 5) return false;
  // The count byte gives the data bytes between the type and the checksum.
  const int len = digit(line[1]) * 16 + digit(line[2]);
  if (static_cast<std::size_t>(len) + 5 != count) return false;
  type = digit(line[7]) * 16 + digit(line[8]);
  return (sum & 0xFF) == 0;
}

bool srec_record_line(std::string_view line) {
  if (line.size() < 2 || line[0] != 'S' || line[1] < '0' || line[1] > '9') return false;
  unsigned sum = 0;
  std::size_t count = 0;
  if (!hex_pairs(line.substr(2), sum, count) || count < 2) return false;
  const int n = digit(line[2]) * 16 + digit(line[3]);
  if (static_cast<std::size_t>(n) + 1 != count) return false;
  // The checksum is included in the sum: S9030000FC gives 03 + 00 + 00 + FC = FFh.
  return (sum & 0xFF) == 0xFF;
}

bool HeadLines::next(std::string_view& line) {
  if (lines_ >= kSniffLines || at_ >= head_.size()) return false;
  const std::size_t end = head_.find('\n', at_);
  const std::size_t stop = end == std::string_view::npos ? head_.size() : end;
  line = head_.substr(at_, stop - at_);
  // Blanks before a record (an indented file) are passed over.
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  at_ = end == std::string_view::npos ? head_.size() : end + 1;
  ++lines_;
  return true;
}

}  // namespace rw
