/*
 * Appends each access to one log in call order and, given a port to pass on to, performs it there
 * as well; outs_to and dump only read that log, which grows until clear empties it.
 */
#include "platform/board/trace_port.h"

#include <cstdio>

namespace rw {

void TracePort::out(uint8_t port, uint8_t value) {
  log.push_back({port, value, true});
  if (forward_ != nullptr) forward_->out(port, value);
}

uint8_t TracePort::in(uint8_t port) {
  // Read first, logged second: the entry needs the value the read returned.
  const uint8_t value = forward_ != nullptr ? forward_->in(port) : idle_in;
  log.push_back({port, value, false});
  return value;
}

std::vector<uint8_t> TracePort::outs_to(uint8_t port) const {
  std::vector<uint8_t> values;
  for (const PortAccess& a : log) {
    if (a.out && a.port == port) values.push_back(a.value);
  }
  return values;
}

std::string TracePort::dump() const {
  std::string text;
  char line[32];
  for (const PortAccess& a : log) {
    std::snprintf(line, sizeof line, "%s %02X %02X\n", a.out ? "out" : "in ", a.port, a.value);
    text += line;
  }
  return text;
}

}  // namespace rw
