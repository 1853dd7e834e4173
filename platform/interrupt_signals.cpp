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
  for (int i = 0; i < kCount; ++i) ::sigaction(kSignals[i], &previous_[i], nullptr);
}

}  // namespace rw
