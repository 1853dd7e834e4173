#include "platform/interrupt_signals.h"

namespace rw {

volatile std::sig_atomic_t InterruptSignals::flag_ = 0;

void InterruptSignals::on_signal(int sig) { flag_ = sig; }

InterruptSignals::InterruptSignals() {
  flag_ = 0;
  struct sigaction sa = {};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a waiting read returns
  for (int i = 0; i < kCount; ++i) ::sigaction(kSignals[i], &sa, &previous_[i]);
}

InterruptSignals::~InterruptSignals() {
  // After a request to stop the program is on its way out because of it: a
  // second Ctrl-C from here on (while the runtime ends the process) can add
  // nothing and must not turn a finished, reported run into a death by
  // signal, so these signals are ignored. Otherwise the previous handlers
  // come back.
  if (flag_ != 0) {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int i = 0; i < kCount; ++i) ::sigaction(kSignals[i], &ignore, nullptr);
    return;
  }
  // A terminal that hangs up is often seen first as the end of its input
  // (the read returns at once), and its SIGHUP comes a moment later: the
  // program, already on its way out, must not die of it then. So a SIGHUP
  // whose previous action was the default one is ignored from here on.
  for (int i = 0; i < kCount; ++i) {
    const bool default_hang_up = kSignals[i] == SIGHUP && previous_[i].sa_handler == SIG_DFL &&
                                 (previous_[i].sa_flags & SA_SIGINFO) == 0;
    if (default_hang_up) {
      struct sigaction ignore = {};
      ignore.sa_handler = SIG_IGN;
      sigemptyset(&ignore.sa_mask);
      ::sigaction(SIGHUP, &ignore, nullptr);
      continue;
    }
    ::sigaction(kSignals[i], &previous_[i], nullptr);
  }
}

}  // namespace rw
