// The real programmer board on x86 Linux: the board's ports D0h-DEh reached
// with ioperm and the inb/outb instructions. On a PC-9801 running Linux the
// board sits at these addresses; on a PC/AT they belong to the second DMA
// controller, so the board must not be driven there (README, "A real board").
#pragma once

#include <memory>
#include <string>

#include "core/base/files/process_lock.h"
#include "core/base/services/board_port.h"

namespace rw {

// The name of the lock that the program on the board holds.
inline constexpr const char* kBoardLockName = "romwriter:board:ioport";

// Asks the system for access to the board's ports; false with the reason
// when it is refused (no root, no CAP_SYS_RAWIO, not x86 Linux).
using IoPortRequest = bool (*)(std::string& reason);
bool request_board_ports(std::string& reason);

class IoPortBoard : public BoardPort {
 public:
  // The board, once request has granted the ports; nullptr and the reason
  // otherwise. No port is touched.
  static std::unique_ptr<IoPortBoard> open(IoPortRequest request, std::string& reason);
  ~IoPortBoard() override;
  IoPortBoard(const IoPortBoard&) = delete;
  IoPortBoard& operator=(const IoPortBoard&) = delete;

  void out(uint8_t port, uint8_t value) override;
  uint8_t in(uint8_t port) override;
  bool exact_sequences() const override { return exact_; }
  // A board that needs its protocol sequences write for write.
  void set_exact(bool exact) { exact_ = exact; }
  // The board's lock, held until the ports are given back.
  void hold(ProcessLock lock) { lock_ = std::move(lock); }

 private:
  IoPortBoard() = default;
  bool exact_ = false;
  ProcessLock lock_;  // destroyed after the destructor gave the ports back
};

}  // namespace rw
