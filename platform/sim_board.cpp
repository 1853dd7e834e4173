/*
 * Turns port writes and reads into activity on the PPI, the DAC, the timer and the part in the
 * socket. Writes that change control, supply or PPI direction go through lines_changed, which
 * derives from the new levels who drives the data bus and when an EEPROM write cycle ends. Device
 * time moves on timer writes, and period then applies programming pulses and the EEPROM load
 * timeout. The part is put in at power-on, not at construction, and its contents go back to the
 * image file at power-off and on destruction.
 */
#include "platform/sim_board.h"

#include "core/board/board_ports.h"
#include "core/job/console.h"
#include "platform/sim_image.h"

namespace rw {

SimBoard::SimBoard(const RomCategory* socket, SimSettings settings)
    : socket_(socket),
      settings_(std::move(settings)),
      timer_(settings_.realtime, settings_.dead_timer) {}

// A page still being loaded is committed first, since only then do its bytes mark the part dirty
// and reach the image.
SimBoard::~SimBoard() {
  if (part_.inserted()) eeprom_.settle(part_);
  save_image();
}

// The dirty flag is cleared only after a successful save, so a failed one is tried again at the
// next power-off or on destruction.
void SimBoard::save_image() {
  if (!part_.inserted() || !part_.dirty()) return;
  if (sim_image_save(settings_.image, part_.contents())) {
    part_.saved();
  } else {
    ++counters_.image_errors;
    if (console_ != nullptr && counters_.image_errors == 1) {  // once per run
      console_->write(std::string(kSimEnvironment) + ": cannot write the image file " +
                      settings_.image + "\n");
    }
  }
}

void SimBoard::out(uint8_t port, uint8_t value) {
  ++counters_.outs;
  switch (port) {
    case kPortA:
    case kPortB:
    case kPortC: {
      // The ports are two apart: D4h - D0h = 4, shifted right gives latch 2.
      const int i = (port - kPortA) >> 1;
      if (control_ & kCtlBus) {
        ppi_.write(i, value);
        if (i == 2) dac_.lines(ppi_.port_c_low_driven());
      } else {
        latch_[static_cast<std::size_t>(i)] = value;
        // Only an EEPROM's write-enable pin is sampled on an address change;
        // a PGM pin is looked at when a period starts.
        if (part_.alg() >= 6) lines_changed();
      }
      return;
    }
    case kPpiControl:
      ppi_.control(value);
      dac_.lines(ppi_.port_c_low_driven());
      lines_changed();
      return;
    case kControlLatch: {
      // Bus select alone changes nothing at the socket.
      if (((value ^ control_) & (kCtlCe | kCtlOe)) == 0) {
        control_ = value;
        return;
      }
      const bool was_ce = ce_;
      const bool was_oe = oe_;
      control_ = value;
      ce_ = (value & kCtlCe) != 0;
      oe_ = (value & kCtlOe) != 0;
      if (ce_ && powered()) ce_seen_ = true;
      // Class 4 needs an OE strobe while CE is inactive. The release of CE below clears it again,
      // also when one write drops both lines, so each CE pulse needs its own strobe.
      if (was_oe && !oe_ && !ce_ && powered()) oe_strobed_ = true;
      if (was_ce && !ce_) oe_strobed_ = false;
      lines_changed();
      return;
    }
    case kPowerLatch:
      write_power(value);
      return;
    case kTimerPort: {
      const int64_t length = timer_.write(value);
      if (length >= 0) period(length);
      return;
    }
    default:
      return;
  }
}

uint8_t SimBoard::in(uint8_t port) {
  ++counters_.ins;
  switch (port) {
    case kPortA:
    case kPortB: {
      if (!(control_ & kCtlBus)) return 0xFF;  // the address latches are write-only
      const int i = (port - kPortA) >> 1;
      // The part is asked only when the PPI does not drive this port, because bus_read counts a
      // part read and may count a Vpp violation.
      return ppi_.read(i, (i == 0 ? !ppi_.drives_a() : !ppi_.drives_b()) ? bus_read(i) : 0xFF);
    }
    case kPortC:
      return (control_ & kCtlBus) ? ppi_.port_c_pins() : uint8_t{0xFF};
    case kTimerPort:
      return timer_.read();
    default:
      return 0xFF;
  }
}

bool SimBoard::powered() const {
  return part_.inserted() && !settings_.empty_socket && (power_ & kPwrOn) && dac_.code(kDacVcc) != 0;
}

// A programming Vpp above Vcc, with every socket switch of the category
// closed (and, for class 1, Vpp switched onto the OE/Vpp pin).
bool SimBoard::vpp_ok() const {
  // Bits 5 and 7 of sock_sw are ignored: 61h requires 41h, so a power latch of 40h fails because
  // bit 0 is open.
  const uint8_t sock = static_cast<uint8_t>(category_.sock_sw & 0x5F);
  if (dac_.code(kDacVpp) <= dac_.code(kDacVcc) || (power_ & sock) != sock) return false;
  return part_.alg() != 1 || (power_ & kPwrVppOe);
}

// A class 3 part in programming mode answers with OE alone.
bool SimBoard::part_drives() const {
  return powered() && oe_ && (ce_ || (part_.alg() == 3 && vpp_ok()));
}

bool SimBoard::pulse_reaches_cell() const {
  if (!powered() || part_.alg() > 4 || oe_ || !ppi_.drives_a() || !vpp_ok()) return false;
  switch (part_.alg()) {
    case 0: return !ce_ && ce_seen_;  // CE/PGM pin high
    case 1: return ce_;
    case 2: {
      // The PGM line is one bit of an address latch, active low: with byte 1 and bit 40h, a latch
      // of 3Fh lets the pulse through and 7Fh does not.
      const int b = category_.pgm_byte;
      return ce_ && b >= 0 && b <= 2 &&
             !(latch_[static_cast<std::size_t>(b)] & static_cast<uint8_t>(category_.pgm_bit));
    }
    case 3: return ce_;
    case 4: return ce_ && oe_strobed_;
    default: return false;
  }
}

void SimBoard::lines_changed() {
  const bool drives = part_drives();
  // The moment the part starts to drive the bus is the start of a read, which ends a page load;
  // the page must be in the cells before bus_read looks at them.
  if (drives && !driving_ && part_.alg() >= 6) eeprom_.settle(part_);
  if (!drives) read_access_ = false;
  driving_ = drives;

  const bool clash = drives && (ppi_.drives_a() || (part_.width() == 1 && ppi_.drives_b()));
  // Counted once when the clash begins, not on every line change while it lasts.
  if (clash && !contention_) ++counters_.bus_contention;
  contention_ = clash;

  if (part_.alg() == 6 || part_.alg() == 7) {
    const int b = category_.pgm_byte;
    const bool we_low = b >= 0 && b <= 2 &&
                        !(latch_[static_cast<std::size_t>(b)] & static_cast<uint8_t>(category_.pgm_bit));
    const bool writing = powered() && ce_ && !oe_ && we_low;
    // The byte is taken when the write condition ends, with the latches as they stand after that
    // change. The port write that raises WE must therefore keep the address bits of its latch
    // byte. A write cut off by loss of power is dropped.
    if (eep_writing_ && !writing && powered()) {
      eeprom_.cycle(part_, address(), ppi_.drives_a() ? ppi_.latch(0) : uint8_t{0xFF},
                    timer_.virtual_ns());
      counters_.eeprom_bytes = eeprom_.bytes_written();
    }
    eep_writing_ = writing;
  }
}

void SimBoard::period(int64_t) {
  ++counters_.periods;
  counters_.virtual_ns = timer_.virtual_ns();
  if (driving_) read_access_ = true;
  if (pulse_reaches_cell()) {
    // An undriven port B gives FFh, which leaves the high byte of a word part unchanged, since
    // programming only clears bits.
    part_.pulse(address(), ppi_.latch(0), ppi_.drives_b() ? ppi_.latch(1) : uint8_t{0xFF});
    ++counters_.pulses;
  }
  if (part_.alg() >= 6 && part_.inserted()) {
    eeprom_.elapse(part_, timer_.virtual_ns());
    counters_.eeprom_bytes = eeprom_.bytes_written();
  }
}

uint8_t SimBoard::bus_read(int port) {
  if (!driving_) return 0xFF;
  ++counters_.part_reads;
  // Clearing read_access_ limits this to one violation until another timer period runs with the
  // part driving.
  if (read_access_ && (power_ & kPwrVppPaths)) {
    ++counters_.vpp_on_read;
    read_access_ = false;
  }
  const int32_t a = address();
  return port == 0 ? part_.read_low(a) : part_.read_high(a);
}

void SimBoard::write_power(uint8_t value) {
  const uint8_t old = power_;
  power_ = value;
  // A change of bit 7 alone does not count as switching under an active CE.
  if (((old ^ value) & 0x7F) && ce_) ++counters_.power_while_selected;
  // The DAC loads on the rising edge of the strobe; holding the bit set loads nothing more.
  if ((value & kPwrDacLoad) && !(old & kPwrDacLoad)) {
    const int channel = dac_.load();
    if (channel >= kDacVcc && channel <= kDacVpp2 && dac_.code(channel) == 0xFF) ++counters_.dac_ff;
  }
  if ((value & kPwrOn) && !(old & kPwrOn)) {
    power_on();
  } else if (!(value & kPwrOn) && (old & kPwrOn)) {
    power_off();
  }
  // Runs last, so that the bus state is derived from the new supply, DAC codes and category.
  lines_changed();
}

void SimBoard::power_on() {
  ce_seen_ = false;
  oe_strobed_ = false;
  eeprom_.reset();
  if (settings_.empty_socket || socket_ == nullptr) return;
  const RomCategory& c = *socket_;
  // The same size and width count as the same part: its cells stay and only class and wiring
  // follow the category. Otherwise the old part is saved before the load, as insert replaces its
  // cells and clears the dirty flag.
  if (part_.same_part(c)) {
    part_.rewire(c);
  } else {
    save_image();
    part_.insert(c, sim_image_load(settings_.image, SimPart::size_for(c)), settings_);
  }
  category_ = c;
  // The erase setting acts only at the first power-up that finds a part; parts put in later keep
  // their image contents.
  if (settings_.erase && !erased_once_) part_.erase_all();
  erased_once_ = true;
}

void SimBoard::power_off() {
  if (part_.inserted()) eeprom_.settle(part_);
  counters_.eeprom_bytes = eeprom_.bytes_written();
  save_image();
  ce_seen_ = false;
  oe_strobed_ = false;
}

}  // namespace rw
