// The serial number a Write puts into each part (--serial): the number,
// where it goes on the part and how its bytes are laid out. The engine lays
// the bytes over the units that reach the part (serial_overlay.h), so the
// programming pass and the verify pass see the same image.
#pragma once

#include <cstdint>
#include <string>

namespace rw {

enum class SerialFormat { le16, le32, be16, be32, ascii };

struct SerialNumber {
  bool given = false;
  int32_t address = 0;  // part (sink) byte address of the first byte
  uint32_t value = 0;   // the number of the next part
  uint32_t step = 1;    // added after each part that ended OK
  SerialFormat format = SerialFormat::le32;
  int digits = 0;        // asciiN: N decimal digits
  bool used_up = false;  // the number moved on past ffffffff: no part may take it
  // --serial-file: where the next number is kept across runs; empty: none.
  std::string file;
};

}  // namespace rw
