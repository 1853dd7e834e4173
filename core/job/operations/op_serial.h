// The serial number in a Write (--serial): refused before anything is
// powered when it cannot go on the part, and laid over the image for the
// Write's passes.
#pragma once

namespace rw {

struct Context;

// True when the number does not fit its format or a byte of it falls
// outside the part (cx.job.Maxad1b_wt): refused as a parameter the job
// cannot start with. False, nothing done, without a serial number.
bool serial_refused(Context& cx);

// True when a byte of the number stayed outside the window of the image in
// the run just made (the Write's source check): refused as above.
bool serial_outside_window(Context& cx);

// The Write's passes see the serialised image while it lives.
class SerialScope {
 public:
  explicit SerialScope(Context& cx);
  ~SerialScope();
  SerialScope(const SerialScope&) = delete;
  SerialScope& operator=(const SerialScope&) = delete;

 private:
  Context& cx_;
};

}  // namespace rw
