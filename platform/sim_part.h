// The part in the simulated socket: its cells, its wiring to the address
// latches, and its seeded faults. Size, width and programming class come from
// the category of the device the job has selected, as if the operator had
// put that part in. UV-EPROM and OTP cells change only from 1 to 0 under a
// programming pulse; the EEPROM cycles are in SimEeprom.
#pragma once

#include <cstdint>
#include <vector>

#include "core/device/rom_category.h"
#include "platform/sim_settings.h"

namespace rw {

class SimPart {
 public:
  // Puts a part of this category into the socket with the given contents
  // (size_for(category) bytes).
  void insert(const RomCategory& category, std::vector<uint8_t> contents,
              const SimSettings& faults);
  bool inserted() const { return !cells_.empty(); }
  // Whether a part of this category is the one already in the socket.
  bool same_part(const RomCategory& category) const;
  static std::size_t size_for(const RomCategory& category);
  // The same part seen through another category of its size (class, wiring).
  void rewire(const RomCategory& category) {
    alg_ = static_cast<int>(category.alg);
    max_ad_ = category.max_ad;
  }

  int alg() const { return alg_; }
  int width() const { return width_; }

  // The device address the part sees on its pins for these latch bytes.
  int32_t device_address(uint8_t a0, uint8_t a1, uint8_t a2) const {
    int32_t a = a0 | (a1 << 8) | (a2 << 16);
    if (alg_ == 7) a = (a & ~0xC000) | ((a >> 1) & 0x4000);  // latch A15 is the part's A14
    return a & max_ad_;
  }

  // D0-D7 and D8-D15 of a device address (D8-D15 float high on a byte part).
  uint8_t read_low(int32_t address) const { return cell(address << width_); }
  uint8_t read_high(int32_t address) const {
    return width_ == 1 ? cell((address << 1) | 1) : uint8_t{0xFF};
  }

  // One programming pulse period at a device address.
  void pulse(int32_t address, uint8_t low, uint8_t high);
  // An EEPROM byte write and the chip erase (no fault applies but stuck).
  void store(int32_t byte_address, uint8_t value);
  void erase_all();

  const std::vector<uint8_t>& contents() const { return cells_; }
  bool dirty() const { return dirty_; }
  void saved() { dirty_ = false; }

 private:
  struct Weak {
    int32_t address;
    int needed;
    int got;
  };
  uint8_t cell(int32_t byte_address) const;
  void program(int32_t byte_address, uint8_t value);

  int alg_ = 0;
  int width_ = 0;
  int32_t max_ad_ = 0;
  std::vector<uint8_t> cells_;
  std::vector<SimStuckCell> stuck_;
  std::vector<Weak> weak_;
  bool dirty_ = false;
};

}  // namespace rw
