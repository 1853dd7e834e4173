// The real programmer board on x86 Linux: the board's ports D0h-DEh reached
// with ioperm and the inb/outb instructions. On a PC-9801 running Linux the
// board sits at these addresses; on a PC/AT they belong to the second DMA
// controller, so the board must not be driven there (doc/guide.md, "A real board"):
// a driver of the system that holds any of them makes the board refuse.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/base/files/process_lock.h"
#include "core/base/services/board_port.h"

namespace rw {

// The name of the lock that the program on the board holds.
inline constexpr const char* kBoardLockName = "romwriter:board:ioport";

// Asks the system for access to the board's ports; false with the reason
// when it is refused (no root, no CAP_SYS_RAWIO, not x86 Linux).
using IoPortRequest = bool (*)(std::string& reason);
bool request_board_ports(std::string& reason);

// The line of a /proc/ioports text ("00c0-00df : dma2", trimmed) in which a
// driver of the system holds a port of D0h-DEh; empty for none. A range that
// holds others (a bus window such as "0000-0cf7 : PCI Bus 0000:00") is not a
// driver's. The kernel shows every range as 0000-0000 to a user without
// CAP_SYS_ADMIN: then nothing is found.
std::string board_ports_claim(std::string_view ioports);

inline constexpr const char* kSystemIoports = "/proc/ioports";

// The processor's in and out instructions on an I/O port: what the board's
// accesses come down to. A test puts a recording pair in their place.
class PortInstructions {
 public:
  virtual ~PortInstructions() = default;
  virtual void out(uint8_t port, uint8_t value) = 0;
  virtual uint8_t in(uint8_t port) = 0;
};

// The real instructions (outb, inb; nothing and FFh where there are none).
PortInstructions& machine_instructions();

class IoPortBoard : public BoardPort {
 public:
  // The board, once request has granted the ports; nullptr and the reason
  // otherwise. No port is touched. Every access goes through io.
  static std::unique_ptr<IoPortBoard> open(IoPortRequest request, std::string& reason,
                                           PortInstructions& io = machine_instructions());
  ~IoPortBoard() override;
  IoPortBoard(const IoPortBoard&) = delete;
  IoPortBoard& operator=(const IoPortBoard&) = delete;

  void out(uint8_t port, uint8_t value) override;
  uint8_t in(uint8_t port) override;
  Sequences sequences() const override { return sequences_; }
  void set_sequences(Sequences s) { sequences_ = s; }
  // The board's lock, held until the ports are given back.
  void hold(ProcessLock lock) { lock_ = std::move(lock); }

 private:
  explicit IoPortBoard(PortInstructions& io) : io_(io) {}
  PortInstructions& io_;
  Sequences sequences_ = Sequences::standard;
  ProcessLock lock_;  // destroyed after the destructor gave the ports back
};

}  // namespace rw
