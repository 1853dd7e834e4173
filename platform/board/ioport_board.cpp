#include "platform/board/ioport_board.h"

#include <cerrno>
#include <cstring>

#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__))
#include <sys/io.h>
#define ROMW_HAVE_IOPORTS 1
#else
#define ROMW_HAVE_IOPORTS 0
#endif

namespace rw {

namespace {

constexpr unsigned long kFirstPort = 0xD0;
constexpr unsigned long kPortCount = 0xDF - 0xD0;  // D0h-DEh

}  // namespace

bool request_board_ports(std::string& reason) {
#if ROMW_HAVE_IOPORTS
  if (ioperm(kFirstPort, kPortCount, 1) == 0) return true;
  reason = std::strerror(errno);
  return false;
#else
  reason = "port I/O needs Linux on an x86 processor";
  return false;
#endif
}

std::unique_ptr<IoPortBoard> IoPortBoard::open(IoPortRequest request, std::string& reason) {
  if (!request(reason)) return nullptr;
  return std::unique_ptr<IoPortBoard>(new IoPortBoard());
}

IoPortBoard::~IoPortBoard() {
#if ROMW_HAVE_IOPORTS
  ioperm(kFirstPort, kPortCount, 0);  // gives the ports back
#endif
}

void IoPortBoard::out(uint8_t port, uint8_t value) {
#if ROMW_HAVE_IOPORTS
  outb(value, port);
#else
  (void)port;
  (void)value;
#endif
}

uint8_t IoPortBoard::in(uint8_t port) {
#if ROMW_HAVE_IOPORTS
  return inb(port);
#else
  (void)port;
  return 0xFF;
#endif
}

}  // namespace rw
