// What stops a running operation of the full-screen program, between two
// device addresses: a signal (SIGINT, SIGTERM, SIGHUP) or Ctrl-C or ESC
// typed while the operation runs. The operation asks at the points where it
// looks for a signal, so a key stops it exactly as SIGINT does.
#pragma once

#include "core/base/services/interrupt.h"
#include "platform/terminal/key_source.h"

namespace rw {

class OperatorStop : public InterruptSource {
 public:
  // `signals` may be null (no signals are caught).
  OperatorStop(const InterruptSource* signals, KeySource& keys) : signals_(signals), keys_(keys) {}

  bool requested() const override {
    return (signals_ != nullptr && signals_->requested()) || keys_.stop_typed();
  }

 private:
  const InterruptSource* signals_;
  KeySource& keys_;
};

}  // namespace rw
