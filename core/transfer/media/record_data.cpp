#include "core/transfer/media/record_data.h"

#include <cstring>

#include "core/transfer/media/hex_words.h"

namespace rw {

namespace {

// The data of one line (without its line end): an Intel hex data record
// ":LLAAAA00...CC" or an S-record "SnCC<address>...CC" with n 1-3.
void record_of(const uint8_t* line, std::size_t len, std::vector<uint8_t>& out) {
  uint8_t head[4];
  std::size_t digits_at = 0;  // the first data digit
  std::size_t bytes = 0;
  if (len >= 11 && line[0] == ':') {
    if (!hex_words::decode(line + 1, 4, head) || head[3] != 0) return;
    digits_at = 9;
    bytes = head[0];
  } else if (len >= 4 && line[0] == 'S' && line[1] >= '1' && line[1] <= '3') {
    if (!hex_words::decode(line + 2, 1, head)) return;
    const std::size_t width = static_cast<std::size_t>(line[1] - '0') + 1;
    if (head[0] < width + 1) return;
    digits_at = 4 + 2 * width;
    bytes = head[0] - width - 1;
  } else {
    return;
  }
  if (len != digits_at + 2 * bytes + 2) return;  // not a record this program wrote
  const std::size_t at = out.size();
  out.resize(at + bytes);
  if (!hex_words::decode(line + digits_at, static_cast<int>(bytes), out.data() + at))
    out.resize(at);
}

}  // namespace

void whole_record_data(const uint8_t* p, std::size_t n, std::vector<uint8_t>& out) {
  std::size_t at = 0;
  while (at < n) {
    const void* nl = std::memchr(p + at, '\n', n - at);
    if (nl == nullptr) return;  // the rest is a line cut short
    const std::size_t end = static_cast<std::size_t>(static_cast<const uint8_t*>(nl) - p);
    std::size_t len = end - at;
    if (len > 0 && p[at + len - 1] == '\r') --len;
    record_of(p + at, len, out);
    at = end + 1;
  }
}

}  // namespace rw
