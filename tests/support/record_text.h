// Small text helpers of the end-to-end tests: a search in a program's
// output and single records of the two text formats, built by hand so that
// a test can make a record the program would never write (a wrong type, a
// checksum that fits a bad digit, an address past a limit).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace rw::test {

inline bool has(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}

// Two upper-case hex digits of the low byte of v.
inline std::string hex2(unsigned v) {
  char b[3];
  std::snprintf(b, sizeof b, "%02X", v & 0xFF);
  return b;
}

// One Intel hex record of any type at a 16-bit address, CR LF after it.
inline std::string ihex_record(unsigned type, unsigned address, const std::string& data) {
  unsigned sum =
      static_cast<unsigned>(data.size()) + ((address >> 8) & 0xFF) + (address & 0xFF) + type;
  std::string line = ":" + hex2(static_cast<unsigned>(data.size())) + hex2(address >> 8) +
                     hex2(address) + hex2(type);
  for (unsigned char c : data) {
    sum += c;
    line += hex2(c);
  }
  return line + hex2(0x100 - (sum & 0xFF)) + "\r\n";
}

// One S-record of type digit `type` with an address of `width` bytes, CR LF
// after it.
inline std::string srec_record(char type, int width, uint32_t address, const std::string& data) {
  unsigned count = static_cast<unsigned>(data.size()) + static_cast<unsigned>(width) + 1;
  unsigned sum = count;
  std::string line = std::string("S") + type + hex2(count);
  for (int i = width - 1; i >= 0; --i) {
    const unsigned b = (address >> (8 * i)) & 0xFF;
    sum += b;
    line += hex2(b);
  }
  for (unsigned char c : data) {
    sum += c;
    line += hex2(c);
  }
  return line + hex2(~sum) + "\r\n";
}

}  // namespace rw::test
