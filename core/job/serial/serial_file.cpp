#include "core/job/serial/serial_file.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/base/files/replacement_file.h"
#include "core/base/state/context.h"
#include "core/base/text/strf.h"
#include "core/job/batch/batch_args.h"

namespace rw {

bool serial_file_read(const std::string& path, uint32_t& value, bool& found, std::string& error) {
  found = false;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (errno == ENOENT) return true;
    error = std::strerror(errno);
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  // Any number of 32 bits (a run with a large step goes past 7fffffff), and
  // the one past ffffffff that says the numbers are used up.
  if (s.starts_with("0x") || s.starts_with("0X")) s.erase(0, 2);
  uint64_t v = 0;
  const char* const end = s.data() + s.size();
  const auto [stop, ec] = std::from_chars(s.data(), end, v, 16);
  if (in.bad() || s.empty() || ec != std::errc() || stop != end) {
    error = "no hexadecimal number in it";
    return false;
  }
  if (v > UINT32_MAX) {
    error = "its number passes ffffffff: the numbers of the serial are used up";
    return false;
  }
  found = true;
  value = static_cast<uint32_t>(v);
  return true;
}

int serial_file_write(const std::string& path, uint64_t value, WriteSeam* seam) {
  return replace_file(path, strf("%llX\n", static_cast<unsigned long long>(value)), seam);
}

std::string serial_move_on(Context& cx) {
  SerialNumber& serial = cx.media.serial;
  const uint64_t next = uint64_t{serial.value} + serial.step;
  // Past ffffffff there is no next number: the next part is refused rather
  // than given 0 again, and the file keeps the number past the end, which
  // the next run refuses too.
  serial.used_up = next > UINT32_MAX;
  serial.value = static_cast<uint32_t>(next);
  if (serial.file.empty()) return {};
  const int e = serial_file_write(serial.file, next, cx.write_seam);
  if (e == 0) return {};
  return strf("Serial file %s: the next number %llX was not saved: %s", serial.file.c_str(),
              static_cast<unsigned long long>(next), std::strerror(e));
}

}  // namespace rw
