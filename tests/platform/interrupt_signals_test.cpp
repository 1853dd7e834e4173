// The program's requests to stop: when it ends, a terminal's hang-up that
// comes after its end of input was seen must not kill it.
#include "platform/interrupt_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace rw {
namespace {

sighandler_t action_of(int sig) {
  struct sigaction now = {};
  ::sigaction(sig, nullptr, &now);
  return now.sa_handler;
}

// Puts a signal's action back as the test found it.
struct KeepAction {
  explicit KeepAction(int s) : sig(s) { ::sigaction(sig, nullptr, &saved); }
  ~KeepAction() { ::sigaction(sig, &saved, nullptr); }
  int sig;
  struct sigaction saved = {};
};

TEST(InterruptSignals, AtTheEndAHangUpIsIgnoredAndTheOtherActionsComeBack) {
  const KeepAction hup(SIGHUP), term(SIGTERM);
  ::signal(SIGHUP, SIG_DFL);
  ::signal(SIGTERM, SIG_DFL);
  { InterruptSignals signals; }
  // No request came: SIGTERM's default comes back, SIGHUP is ignored (a
  // hang-up seen first as the end of the terminal's input).
  EXPECT_EQ(action_of(SIGTERM), SIG_DFL);
  EXPECT_EQ(action_of(SIGHUP), SIG_IGN);
}

void own_handler(int) {}

TEST(InterruptSignals, AHangUpHandlerOfTheCallerComesBack) {
  const KeepAction hup(SIGHUP);
  ::signal(SIGHUP, own_handler);
  { InterruptSignals signals; }
  EXPECT_EQ(action_of(SIGHUP), &own_handler);
}

}  // namespace
}  // namespace rw
