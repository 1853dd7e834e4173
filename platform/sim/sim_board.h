// The simulated programmer board: a BoardPort that decodes the ports as the
// board does and drives a simulated part in its socket.
//
//   D0h/D2h/D4h  control bit 7 = 0: address latches A0-A23; 1: the 8255
//                (SimPpi: data D0-D15, port C with the DAC lines)
//   D6h          8255 mode
//   D8h          control latch: bit 7 bus select, bit 5 OE, bit 4 CE
//   DAh          power latch: bit 7 DAC load strobe (SimDac), bit 5 Vcc on
//                (and Vpp on a socket without a Vpp switch), bits 2-4 the Vpp
//                switches (bit 4 also Vpp onto OE/Vpp), bits 0-4 and 6 the
//                socket switches of the category
//   DEh          timer (SimTimer): a code with the start bit going 0 -> 1
//                starts a period; bit 0 of a read is the done bit
//
// Time is virtual: every port access takes one bus cycle (kBusCycleNs); a
// read of DEh before the running period has ended also takes half the time
// left of it (the program's poll loop is not simulated read by read, yet the
// period ends between two of its reads, as on the board). At the part: Vcc = DAC channel 3 x
// 100 mV while bit 5 is set; Vpp = channel 4 x 100 mV while a Vpp switch of
// the category is closed. The part's data sheet (PartDatasheet) decides what
// a programming pulse does and which rules are broken (SimRule); each broken
// rule is counted and handed to the operation's report. The socket's
// wiring faults of the settings (SimSocket) lie between the board and the
// part: the address and data the part sees, the data the board reads.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/base/files/process_lock.h"
#include "core/base/services/board_port.h"
#include "core/base/state/rom_category.h"
#include "core/board/class_traits.h"
#include "platform/sim/sim_counters.h"
#include "platform/sim/sim_dac.h"
#include "platform/sim/sim_eeprom.h"
#include "platform/sim/sim_part.h"
#include "platform/sim/sim_ppi.h"
#include "platform/sim/sim_settings.h"
#include "platform/sim/sim_socket.h"
#include "platform/sim/sim_timer.h"

namespace rw {

class Console;
class WriteSeam;

class SimBoard : public BoardPort {
 public:
  // One C-bus I/O cycle with its wait states.
  static constexpr int64_t kBusCycleNs = 1000;

  // socket names the category whose part is put in the socket; it is read
  // each time the part is powered (the job's DeviceSetup).
  SimBoard(const RomCategory* socket, SimSettings settings);
  ~SimBoard() override;
  SimBoard(const SimBoard&) = delete;
  SimBoard& operator=(const SimBoard&) = delete;

  void out(uint8_t port, uint8_t value) override;
  uint8_t in(uint8_t port) override;
  // The rules broken at the part, and an image file that could not be
  // written (a failure: the part's new contents were not kept).
  std::vector<BoardProblem> take_problems() override;
  int64_t device_time_ns() const override { return now_ns_; }
  Sequences sequences() const override { return settings_.sequences; }
  // An image file that holds another part (another size) or cannot be
  // read, or that another run holds: the board is not powered, and the file
  // is never written. The first call takes the image's lock for the
  // board's life.
  std::string power_refusal() override;
  std::string part_file() const override { return image_; }
  // The part goes out of the socket with its contents saved; the next one
  // comes from its own image file when first powered (erased first with
  // erase=1, as the first part was).
  void insert_part(int part) override;

  const SimCounters& counters() const { return counters_; }
  // The contents of the part in the socket (empty before its first power-up).
  const std::vector<uint8_t>& contents() const { return part_.contents(); }
  bool part_damaged() const { return part_.damaged(); }
  // Writes the image file now if the part changed.
  void save_image();
  // Where a failure to write the image file is reported when no operation's
  // report took it (the last save, as the board goes away); none: counted only.
  void report_to(Console* console) { console_ = console; }
  // The hand on the image file's replacement (none: it runs unhindered).
  void write_through(WriteSeam* seam) { seam_ = seam; }

  // The voltage codes on the supply DAC channels.
  uint8_t dac_code(int channel) const { return dac_.code(channel); }

 private:
  void note(SimRule rule, int32_t address, std::string_view detail = {}) {
    counters_.rules.note(rule, address, detail);
  }
  void write_power(uint8_t value);
  void ensure_part();
  void power_on();
  void power_off();
  void lines_changed();
  void update_pulse();
  void end_pulse();
  void check_supplies();
  void eeprom_time();
  void period(int64_t length);
  bool powered() const;
  int32_t vcc_mv() const;
  bool vpp_switched() const;
  bool vpp_at_part() const;
  int32_t vpp_mv() const;
  bool program_lines() const;
  bool part_drives() const;
  // The page-writing classes: an EEPROM with its own write cycle.
  bool eeprom() const { return part_.traits().page_write; }
  // The device address at the part's pins (through the socket's wiring).
  int32_t address() const {
    return wiring_.address(part_.device_address(latch_[0], latch_[1], latch_[2]));
  }
  uint8_t bus_read(int port);
  // A byte the part drives on D0-D7 (port 0) or D8-D15, as the board reads it.
  uint8_t seen(int port, uint8_t low, uint8_t high) const;

  const RomCategory* socket_;
  Console* console_ = nullptr;
  WriteSeam* seam_ = nullptr;
  SimSettings settings_;
  std::string image_;    // the image file of the part in the socket
  int part_number_ = 1;  // its number in a production run
  ProcessLock image_lock_;
  SimCounters counters_;
  SimPpi ppi_;
  SimDac dac_;
  SimTimer timer_;
  SimPart part_;
  SimEeprom eeprom_;
  RomCategory category_{};  // the category of the part in the socket
  SimSocket wiring_;        // the socket's faults, wired for that part

  int64_t now_ns_ = 0;       // virtual time
  int64_t deadline_ns_ = 0;  // end of the running timer period
  std::array<uint8_t, 3> latch_{0, 0, 0};
  uint8_t control_ = 0;
  uint8_t power_ = 0;
  bool erased_once_ = false;
  bool image_refused_ = false;     // the image file held another part: never written
  uint64_t image_unreported_ = 0;  // failed saves since the last take_problems
  bool image_reported_ = false;    // an operation's report named a failed save
  std::string image_reason_;       // the system's reason of the last one
  bool driving_ = false;           // the part drives the data bus
  bool contention_ = false;
  bool eep_writing_ = false;   // CE active, WE low, OE inactive on an EEPROM
  bool read_access_ = false;   // a timer period ran while the part drove the bus
  bool ce_seen_ = false;       // class 0: CE was active since power-on
  bool oe_strobed_ = false;    // class 4: OE strobed with the data driven, before the CE pulse
  bool settle_noted_ = false;  // class 0: the program state while settling was counted
  bool over_ = false;          // a supply is above its absolute maximum
  bool vpp_no_vcc_ = false;    // Vpp on the part without Vcc
  bool oe_ = false;
  bool ce_ = false;

  // The programming pulse under way.
  bool pulse_on_ = false;
  bool pulse_in_range_ = false;  // Vcc and Vpp inside the programming ranges
  int64_t pulse_start_ns_ = 0;
  int32_t pulse_address_ = 0;
  int32_t pulse_vpp_mv_ = 0;
  uint8_t pulse_low_ = 0xFF;
  uint8_t pulse_high_ = 0xFF;
  uint64_t partial_seen_ = 0;
  bool no_vpp_pulse_ = false;  // the program state with Vpp not above Vcc
  bool no_vpp_noted_ = false;  // ... and a timer period was counted in it
};

}  // namespace rw
