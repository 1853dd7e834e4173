/*
 * Sets the process-wide action for SIGXFSZ to ignore, which programs it executes inherit.
 */
#include "platform/file_size_signal.h"

#include <csignal>

namespace rw {

void ignore_file_size_signal() {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace rw
