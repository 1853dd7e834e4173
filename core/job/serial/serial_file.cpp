#include "core/job/serial/serial_file.h"

#include <cerrno>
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
  long long v = 0;
  if (in.bad() || !parse_long_number(s, false, v)) {
    error = "no hexadecimal number in it";
    return false;
  }
  found = true;
  value = static_cast<uint32_t>(v);
  return true;
}

int serial_file_write(const std::string& path, uint32_t value, WriteSeam* seam) {
  return replace_file(path, strf("%lX\n", static_cast<unsigned long>(value)), seam);
}

std::string serial_move_on(Context& cx) {
  SerialNumber& serial = cx.media.serial;
  serial.value += serial.step;
  if (serial.file.empty()) return {};
  const int e = serial_file_write(serial.file, serial.value, cx.write_seam);
  if (e == 0) return {};
  return strf("Serial file %s: the next number %lX was not saved: %s", serial.file.c_str(),
              static_cast<unsigned long>(serial.value), std::strerror(e));
}

}  // namespace rw
