// The simulated programmer board: a BoardPort that decodes the ports as the
// board does and drives a simulated part in its socket. Address latches
// D0h/D2h/D4h while control bit 7 is 0, otherwise the 8255; the control
// latch (CE, OE, bus select); the power latch (socket switches, power, Vpp
// on OE/Vpp, DAC load strobe); the serial DAC on port C; the timer at DEh.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/board/board_port.h"
#include "core/device/rom_category.h"
#include "platform/sim_counters.h"
#include "platform/sim_dac.h"
#include "platform/sim_eeprom.h"
#include "platform/sim_part.h"
#include "platform/sim_ppi.h"
#include "platform/sim_settings.h"
#include "platform/sim_timer.h"

namespace rw {

class Console;

class SimBoard : public BoardPort {
 public:
  // socket names the category whose part is put in the socket; it is read
  // each time the part is powered (the job's DeviceSetup).
  SimBoard(const RomCategory* socket, SimSettings settings);
  ~SimBoard() override;
  SimBoard(const SimBoard&) = delete;
  SimBoard& operator=(const SimBoard&) = delete;

  void out(uint8_t port, uint8_t value) override;
  uint8_t in(uint8_t port) override;

  const SimCounters& counters() const { return counters_; }
  // The contents of the part in the socket (empty before its first power-up).
  const std::vector<uint8_t>& contents() const { return part_.contents(); }
  // Writes the image file now if the part changed.
  void save_image();
  // Where a failure to write the image file is reported (none: counted only).
  void report_to(Console* console) { console_ = console; }

  // The voltage codes on the supply DAC channels.
  uint8_t dac_code(int channel) const { return dac_.code(channel); }

 private:
  void write_power(uint8_t value);
  void power_on();
  void power_off();
  void lines_changed();
  void period(int64_t length);
  bool powered() const;
  bool vpp_ok() const;
  bool part_drives() const;
  bool pulse_reaches_cell() const;
  int32_t address() const { return part_.device_address(latch_[0], latch_[1], latch_[2]); }
  uint8_t bus_read(int port);

  const RomCategory* socket_;
  Console* console_ = nullptr;
  SimSettings settings_;
  SimCounters counters_;
  SimPpi ppi_;
  SimDac dac_;
  SimTimer timer_;
  SimPart part_;
  SimEeprom eeprom_;
  RomCategory category_{};  // the category of the part in the socket

  std::array<uint8_t, 3> latch_{0, 0, 0};
  uint8_t control_ = 0;
  uint8_t power_ = 0;
  bool erased_once_ = false;
  bool driving_ = false;      // the part drives the data bus
  bool contention_ = false;
  bool eep_writing_ = false;  // CE active, WE low, OE inactive on an EEPROM
  bool read_access_ = false;  // a timer period ran while the part drove the bus
  bool ce_seen_ = false;      // class 0: CE was active since power-on
  bool oe_strobed_ = false;   // class 4: OE strobed before the CE pulse
  bool oe_ = false;
  bool ce_ = false;
};

}  // namespace rw
