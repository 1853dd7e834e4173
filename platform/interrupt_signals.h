// SIGINT, SIGTERM and SIGHUP as the operator's request to stop. While an
// object lives, these signals no longer end the process at once: the handler
// only raises a flag, which the core looks at between two device addresses
// (core/base/services/interrupt.h), so that a run stops with the board powered down in
// order and the files closed. A blocking read of standard input is cut short
// by the signal (the handler is installed without SA_RESTART), so a prompt
// ends the program as "Q" would. A second signal only raises the flag again:
// it cannot skip the power-down. The destructor puts the previous handlers
// back, or, once a request has come, ignores these signals for the rest of
// the process's end. One object at a time (the program entry owns it).
#pragma once

#include <csignal>

#include "core/base/services/interrupt.h"

namespace rw {

class InterruptSignals : public InterruptSource {
 public:
  InterruptSignals();
  ~InterruptSignals() override;
  InterruptSignals(const InterruptSignals&) = delete;
  InterruptSignals& operator=(const InterruptSignals&) = delete;

  bool requested() const override { return flag_ != 0; }
  // The signal that raised the flag (0: none yet).
  int signal_number() const { return flag_; }

 private:
  static void on_signal(int sig);

  // A signal handler is called with nothing but the signal number, so the
  // one thing it sets cannot live in an object the program entry created:
  // this flag is the process's only mutable static, and sig_atomic_t is the
  // only type a handler may write and the program read safely.
  static volatile std::sig_atomic_t flag_;

  static constexpr int kCount = 3;
  static constexpr int kSignals[kCount] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction previous_[kCount] = {};
};

}  // namespace rw
