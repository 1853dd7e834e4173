// Byte output and input on the board's I/O ports D0h-DEh: the only path to
// the programmer board. A real board, the simulated board and the tracing
// port used by the tests all stand behind this interface.
#pragma once

#include <cstdint>

namespace rw {

class BoardPort {
 public:
  virtual ~BoardPort() = default;
  virtual void out(uint8_t port, uint8_t value) = 0;
  virtual uint8_t in(uint8_t port) = 0;
};

}  // namespace rw
