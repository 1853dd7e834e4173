// Where the full-screen program gets its keys: one 8-bit key code per call,
// without echo and without any Ctrl-C handling by the system. The terminal
// (raw mode plus the escape-sequence decoder) and the headless key script
// implement it. Keys are typed ahead only on a terminal: a key script hands
// out its next key when the program asks for one.
#pragma once

namespace rw {

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Waits for the next key and returns its code (0-255).
  virtual int get_key() = 0;

  // Drops the keys typed that the program has not read yet, so that a
  // confirmation is answered only by a key pressed after it appeared.
  virtual void discard_typed() {}
  // An operation starts: until the program waits for its next key, Ctrl-C
  // or ESC typed meanwhile asks to stop it.
  virtual void watch_for_stop() {}
  // Whether the operator asked to stop: while an operation is watched the
  // input is looked at without waiting. Once true it stays true until
  // forget_stop.
  virtual bool stop_typed() { return false; }
  // The operation a typed stop ended has reported it: the stop is spent and
  // the program goes on with its next key (a signal still ends it).
  virtual void forget_stop() {}
};

}  // namespace rw
