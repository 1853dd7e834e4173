// Where the full-screen program gets its keys: one 8-bit key code per call,
// without echo and without any Ctrl-C handling by the system. The terminal
// (raw mode plus the escape-sequence decoder) and the headless key script
// implement it.
#pragma once

namespace rw {

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Waits for the next key and returns its code (0-255).
  virtual int get_key() = 0;
};

}  // namespace rw
