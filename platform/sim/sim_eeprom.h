// The simulated EEPROMs (AT29C256, AT28C256) behind JEDEC software data
// protection.
//
//   AA/55/A0 at 5555h/2AAAh   opens a page load: the bytes that follow, of
//                             one 64-byte page, are loaded
//   no byte for kByteLoadNs   the load ends and the internal write cycle runs
//                             for the data sheet's write-cycle time
//   during the write cycle    bus writes are ignored; a read answers with
//                             DQ7 the complement of the last byte loaded
//                             (data polling) and, on a part with the toggle
//                             bit, DQ6 toggling with each read cycle (each
//                             time CE and OE become active together)
//   end of the write cycle    the AT28C256 writes the loaded bytes; the
//                             AT29C256 writes its whole 64-byte sector, the
//                             bytes not loaded as FFh
//   power off during a load   the page's new bytes are undefined
//   or a write cycle
//   AA/55/80/AA/55/10         chip erase (one write cycle long)
//
// A bus write without the unlock changes nothing.
#pragma once

#include <array>
#include <cstdint>

#include "platform/sim/sim_part.h"

namespace rw {

class SimEeprom {
 public:
  // One bus write cycle at a device address, at virtual time now_ns. False
  // when the part ignored it because its write cycle was running.
  bool cycle(SimPart& part, int32_t address, uint8_t data, int64_t now_ns);
  // Time passes: a load whose byte-load time ran out starts its write
  // cycle; a write cycle that has run its time is written into the cells.
  void advance(SimPart& part, int64_t now_ns);
  // Whether the write cycle runs at now_ns (advance first).
  bool busy(int64_t now_ns) const { return writing_ && now_ns < cycle_end_ns_; }
  // Whether a page load is open: bytes loaded, the write cycle not begun
  // (advance first).
  bool loading() const { return loaded_ != 0; }
  // The device address of the last byte loaded: where data polling reads.
  int32_t last_address() const { return last_address_; }
  // When the part's status next changes by itself: the end of the write
  // cycle under way or of the one an open load will start; INT64_MAX when
  // neither runs.
  int64_t next_change_ns(const SimPart& part, int64_t now_ns) const;
  // A read cycle begins (CE and OE active together): moves the toggle bit
  // during the write cycle.
  void read_cycle(const SimPart& part, int64_t now_ns);
  // The answer of a read during the write cycle at now_ns.
  uint8_t status_read(const SimPart& part, int64_t now_ns) const;
  // On a part with the toggle bit, DQ7 shows the true data kDq7LeadNs (about
  // one poll of the board's routine: two read cycles and a look at the
  // timer) before the write cycle ends, while DQ6 toggles to the end.
  void set_dq7_early(bool early) { dq7_early_ = early; }
  static constexpr int64_t kDq7LeadNs = 20'000;
  // Power goes off: true when a load or write cycle was cut short (its new
  // bytes are left undefined).
  bool power_off(SimPart& part, int64_t now_ns);
  void reset() {
    state_ = State::locked;
    loaded_ = 0;
  }
  uint64_t bytes_written() const { return bytes_written_; }
  uint64_t write_cycles() const { return write_cycles_; }
  // Sector writes that wrote bytes nobody loaded (as FFh).
  uint64_t partial_sectors() const { return partial_sectors_; }
  int32_t last_partial_sector() const { return partial_sector_; }

  static constexpr int64_t kByteLoadNs = 100'000;

 private:
  enum class State { locked, unlock1, unlock2, loading, erase1, erase2, erase3 };
  void start_cycle(SimPart& part, int64_t start_ns, bool erase);
  void commit(SimPart& part);

  State state_ = State::locked;
  int32_t page_ = 0;
  uint64_t loaded_ = 0;  // bit i: byte i of the page is loaded
  std::array<uint8_t, 64> page_bytes_{};
  int64_t last_load_ns_ = 0;
  uint8_t last_byte_ = 0xFF;
  int32_t last_address_ = -1;
  bool toggle_ = false;
  bool dq7_early_ = false;

  bool writing_ = false;  // a write cycle was started and not yet written
  bool erasing_ = false;  // that cycle is the chip erase
  int64_t cycle_end_ns_ = 0;
  int32_t cycle_page_ = 0;
  uint64_t cycle_loaded_ = 0;
  std::array<uint8_t, 64> cycle_bytes_{};

  uint64_t bytes_written_ = 0;
  uint64_t write_cycles_ = 0;
  uint64_t partial_sectors_ = 0;
  int32_t partial_sector_ = -1;
};

}  // namespace rw
