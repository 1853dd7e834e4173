// Byte output and input on the board's I/O ports D0h-DEh: the only path to
// the programmer board. A real board, the simulated board and the tracing
// port used by the tests all stand behind this interface.
#pragma once

#include <cstdint>

namespace rw {

// The low eight bits of a value, as a port byte.
constexpr uint8_t low_byte(int v) { return static_cast<uint8_t>(v & 0xFF); }

class BoardPort {
 public:
  virtual ~BoardPort() = default;
  virtual void out(uint8_t port, uint8_t value) = 0;
  virtual uint8_t in(uint8_t port) = 0;
};

}  // namespace rw
