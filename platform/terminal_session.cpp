/*
 * Hooks screen presentation onto the key reader's wait; the callback captures this, so the session
 * must stay at one address.
 */
#include "platform/terminal_session.h"

namespace rw {

TerminalSession::TerminalSession(int in_fd, int out_fd)
    : raw_(in_fd, out_fd), display_(out_fd), keys_(in_fd) {
  keys_.on_wait([this] { present(); });
}

}  // namespace rw
