// The part in the simulated socket: its cells, its wiring to the address
// latches, its data sheet and its seeded faults. Size, width and programming
// class come from the category of the device the job has selected, as if the
// operator had put that part in. UV-EPROM and OTP cells change only from 1
// to 0: a byte takes a pulse's data once the pulse time it received inside
// the programming ranges adds up to its need (part_datasheet.h). The EEPROM
// cycles are in SimEeprom. A damaged part (over-voltage) reads unreliably.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/state/rom_category.h"
#include "core/board/class_traits.h"
#include "core/board/part_datasheet.h"
#include "platform/sim/sim_settings.h"

namespace rw {

class SimPart {
 public:
  // Puts a part of this category into the socket with the given contents
  // (size_for(category) bytes), the part-th of a production run (its own
  // stuck cells, stuck=A:V@P, beside those of every part).
  void insert(const RomCategory& category, std::vector<uint8_t> contents, const SimSettings& faults,
              int part = 1);
  bool inserted() const { return !cells_.empty(); }
  // Whether a part of this category is the one already in the socket.
  bool same_part(const RomCategory& category) const;
  static std::size_t size_for(const RomCategory& category);
  // The same part seen through another category of its size (class, wiring).
  void rewire(const RomCategory& category) {
    traits_ = &class_traits(category.alg);
    max_ad_ = category.max_ad;
    sheet_ = &part_datasheet(category.sheet);
  }

  // What the part's programming class does (class_traits.h).
  const ClassTraits& traits() const { return *traits_; }
  int width() const { return width_; }
  const PartDatasheet& sheet() const { return *sheet_; }

  // The device address the part sees on its pins for these latch bytes.
  int32_t device_address(uint8_t a0, uint8_t a1, uint8_t a2) const {
    int32_t a = a0 | (a1 << 8) | (a2 << 16);
    if (traits_->a14_on_bit15) a = (a & ~0xC000) | ((a >> 1) & 0x4000);  // latch A15 is its A14
    return a & max_ad_;
  }

  // D0-D7 and D8-D15 of a device address (D8-D15 float high on a byte part).
  uint8_t read_low(int32_t address) { return noisy(cell(address << width_)); }
  uint8_t read_high(int32_t address) {
    return width_ == 1 ? noisy(cell((address << 1) | 1)) : uint8_t{0xFF};
  }

  // One programming pulse of `length` ns at a device address, given at Vpp
  // vpp_mv (inside the programming ranges).
  void pulse(int32_t address, uint8_t low, uint8_t high, int64_t length, int32_t vpp_mv);
  // The pulse time a byte needs at Vpp vpp_mv.
  int64_t need_ns(int32_t byte_address, int32_t vpp_mv) const;
  // An EEPROM byte write and the chip erase (no fault applies but stuck).
  void store(int32_t byte_address, uint8_t value);
  void erase_all();

  // Over-voltage: from now on every read may flip bits.
  void damage() { damaged_ = true; }
  bool damaged() const { return damaged_; }
  // A pseudo-random byte (undefined cell contents), from the seed.
  uint8_t random_byte();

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
  uint8_t noisy(uint8_t value) {
    return damaged_ ? static_cast<uint8_t>(value ^ random_byte()) : value;
  }
  void program(int32_t byte_address, uint8_t value, int64_t length, int32_t vpp_mv);

  static constexpr ClassTraits kNoPart{};  // an empty socket does nothing of a class
  const ClassTraits* traits_ = &kNoPart;
  int width_ = 0;
  int32_t max_ad_ = 0;
  const PartDatasheet* sheet_ = &part_datasheet(DatasheetRow::none);
  uint32_t seed_ = 1;
  uint64_t noise_ = 0;
  std::vector<uint8_t> cells_;
  std::vector<uint32_t>
      pulse_us_;  // pulse time each byte received, in us (empty until the first pulse)
  std::vector<SimStuckCell> stuck_;
  std::vector<Weak> weak_;
  bool damaged_ = false;
  bool dirty_ = false;
};

}  // namespace rw
