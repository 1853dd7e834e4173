#include "platform/sim/sim_board.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/base/services/console.h"
#include "core/base/text/strf.h"
#include "core/board/board_dac.h"
#include "core/board/board_ports.h"
#include "platform/sim/sim_image.h"
#include "platform/sim/sim_image_name.h"

namespace rw {

SimBoard::SimBoard(const RomCategory* socket, SimSettings settings)
    : socket_(socket),
      settings_(std::move(settings)),
      image_(sim_image_name(settings_.image, 1).value_or(settings_.image)),
      timer_(settings_.realtime, settings_.dead_timer) {
  eeprom_.set_dq7_early(settings_.dq7_early);
}

SimBoard::~SimBoard() {
  // Left powered: the write cycle under way runs to its end.
  if (part_.inserted() && eeprom()) eeprom_.advance(part_, std::numeric_limits<int64_t>::max());
  save_image();
  if (image_unreported_ > 0 && !image_reported_ && console_ != nullptr) {
    console_->write_error(std::string(kSimEnvironment) + ": cannot write the image file " + image_ +
                          ": " + image_reason_ + "\n");
  }
}

void SimBoard::save_image() {
  if (!part_.inserted() || !part_.dirty() || image_refused_) return;
  int error_number = 0;
  if (sim_image_save(image_, part_.contents(), seam_, &error_number)) {
    part_.saved();
  } else {
    ++counters_.image_errors;
    ++image_unreported_;
    image_reason_ = std::strerror(error_number);
  }
}

void SimBoard::insert_part(int part) {
  if (part_.inserted() && eeprom()) eeprom_.advance(part_, std::numeric_limits<int64_t>::max());
  save_image();
  part_ = SimPart();
  image_refused_ = false;
  erased_once_ = false;
  part_number_ = part;
  const std::string name = sim_image_name(settings_.image, part).value_or(settings_.image);
  if (name == image_) return;
  // Another file: its own lock, taken before it is first powered.
  image_lock_.release();
  image_ = name;
}

std::vector<BoardProblem> SimBoard::take_problems() {
  std::vector<BoardProblem> out = counters_.rules.take_new();
  if (image_unreported_ > 0) {
    out.push_back({std::string(kSimEnvironment) + ": cannot write the image file " + image_ + ": " +
                       image_reason_ + "; the part's new contents were not kept",
                   -1, image_unreported_, true});
    image_unreported_ = 0;
    image_reported_ = true;
  }
  return out;
}

std::string SimBoard::power_refusal() {
  if (settings_.empty_socket || socket_ == nullptr) return {};
  // A socket fault this part cannot have (a line it lacks, a supply pin left
  // open) is a setting that does not fit: nothing is powered with it.
  const std::string unwired =
      SimSocket().wire(settings_.lines, part_datasheet(socket_->sheet), socket_->name);
  if (!unwired.empty()) {
    return std::string(kSimEnvironment) + ": " + unwired + ": the board was not powered";
  }
  // One run at a time on one image: a second one would write its part over
  // the first one's, and one of the two Writes would be lost.
  if (!image_.empty() && !image_lock_.held() && !image_lock_.take(file_lock_name("part", image_))) {
    return std::string(kSimEnvironment) + ": the image file " + image_ +
           ": the part is in use by another run" +
           (image_lock_.holder() > 0 ? strf(" (process %d)", static_cast<int>(image_lock_.holder()))
                                     : std::string()) +
           ": the board was not powered";
  }
  const RomCategory& c = *socket_;
  if (part_.same_part(c)) return {};  // the part stays in the socket
  const std::string why = sim_image_refusal(image_, SimPart::size_for(c));
  if (why.empty()) return {};
  return std::string(kSimEnvironment) + ": the image file " + image_ + " " + why + " (" + c.name +
         "): the board was not powered and the file was left as it is";
}

void SimBoard::out(uint8_t port, uint8_t value) {
  ++counters_.outs;
  now_ns_ += kBusCycleNs;
  counters_.virtual_ns = now_ns_;
  switch (port) {
    case kPortA:
    case kPortB:
    case kPortC: {
      const int i = (port - kPortA) >> 1;
      if (control_ & kCtlBus) {
        ppi_.write(i, value);
        if (i == 2) dac_.lines(ppi_.port_c_low_driven());
        return;  // the data a pulse or a write takes is the data when it starts
      }
      latch_[static_cast<std::size_t>(i)] = value;
      // A PGM pin (class 2) or an EEPROM's WE pin in this latch byte.
      if (i == category_.pgm_byte &&
          (part_.traits().pulse_lines == PulseLines::pgm_pin || eeprom()))
        lines_changed();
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
      // The class 4 strobe: OE pulsed while the data is on the bus.
      if (was_oe && !oe_ && !ce_ && powered() && ppi_.drives_a()) oe_strobed_ = true;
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
  now_ns_ += kBusCycleNs;
  switch (port) {
    case kPortA:
    case kPortB: {
      counters_.virtual_ns = now_ns_;
      if (!(control_ & kCtlBus)) return 0xFF;  // the address latches are write-only
      const int i = (port - kPortA) >> 1;
      return ppi_.read(i, (i == 0 ? !ppi_.drives_a() : !ppi_.drives_b()) ? bus_read(i) : 0xFF);
    }
    case kPortC:
      counters_.virtual_ns = now_ns_;
      return (control_ & kCtlBus) ? ppi_.port_c_pins() : uint8_t{0xFF};
    case kTimerPort: {
      // The program polls until the period ends; rather than one read per
      // bus cycle, each read before the end takes half the time left, but
      // never past the end of an EEPROM's write cycle, which a program
      // polling the part between its reads of DEh sees at once.
      if (now_ns_ < deadline_ns_) {
        int64_t to = now_ns_ + (deadline_ns_ - now_ns_) / 2;
        if (eeprom() && part_.inserted()) {
          to = std::min(to, std::max(now_ns_, eeprom_.next_change_ns(part_, now_ns_)));
        }
        now_ns_ = to;
      }
      const uint8_t done = now_ns_ >= deadline_ns_ ? timer_.read() : uint8_t{0};
      counters_.virtual_ns = now_ns_;
      if (eeprom() && part_.inserted()) eeprom_time();
      return done;
    }
    default:
      counters_.virtual_ns = now_ns_;
      return 0xFF;
  }
}

bool SimBoard::powered() const {
  return part_.inserted() && !settings_.empty_socket && (power_ & kPwrOn) &&
         dac_.code(kDacVcc) != 0;
}

int32_t SimBoard::vcc_mv() const { return (power_ & kPwrOn) ? dac_code_mv(dac_.code(kDacVcc)) : 0; }

// A Vpp switch of the category is closed (for class 1 also the one onto the
// OE/Vpp pin, which the routine closes itself).
bool SimBoard::vpp_switched() const {
  uint8_t paths = static_cast<uint8_t>(category_.sock_sw & kPwrVppPaths);
  if (part_.traits().vpp_on_oe_pin) paths |= kPwrVppOe;
  return (power_ & paths) != 0;
}

bool SimBoard::vpp_at_part() const {
  if (part_.sheet().vpp_abs_max_mv == 0) return false;  // no Vpp pin
  return vpp_switched() || (part_.sheet().vpp_wired && (power_ & kPwrOn));
}

// Without Vpp the programming pin sits at Vcc.
int32_t SimBoard::vpp_mv() const {
  return vpp_at_part() ? dac_code_mv(dac_.code(kDacVpp)) : vcc_mv();
}

// The control lines and the strobe in the program state of the part's class,
// the board driving the data. Vpp decides whether it is a pulse.
bool SimBoard::program_lines() const {
  const PulseLines lines = part_.traits().pulse_lines;
  if (!powered() || lines == PulseLines::none || oe_ || !ppi_.drives_a()) return false;
  switch (lines) {
    case PulseLines::ce_released:
      return !ce_;  // CE/PGM pin high
    case PulseLines::ce_active:
      return ce_;
    case PulseLines::pgm_pin: {
      const int b = category_.pgm_byte;
      return ce_ && b >= 0 && b <= 2 &&
             !(latch_[static_cast<std::size_t>(b)] & static_cast<uint8_t>(category_.pgm_bit));
    }
    case PulseLines::ce_after_oe_strobe:
      return ce_ && oe_strobed_;
    case PulseLines::none:
      break;
  }
  return false;
}

// Some classes in programming mode answer with OE alone.
bool SimBoard::part_drives() const {
  return powered() && oe_ && (ce_ || (part_.traits().oe_alone_reads && vpp_switched()));
}

void SimBoard::check_supplies() {
  if (!part_.inserted() || settings_.empty_socket) return;
  const PartDatasheet& d = part_.sheet();
  const bool over = vcc_mv() > d.vcc_abs_max_mv || (vpp_at_part() && vpp_mv() > d.vpp_abs_max_mv);
  if (over && !over_) {
    note(SimRule::over_voltage, -1);
    part_.damage();
  }
  over_ = over;
  const bool no_vcc = vpp_at_part() && dac_.code(kDacVpp) != 0 && vcc_mv() == 0;
  if (no_vcc && !vpp_no_vcc_) {
    note(SimRule::vpp_without_vcc, -1);
    part_.damage();
  }
  vpp_no_vcc_ = no_vcc;
}

void SimBoard::update_pulse() {
  const bool lines =
      program_lines() && (part_.traits().pulse_lines != PulseLines::ce_released || ce_seen_);
  const bool vpp_up = vpp_at_part() && vpp_mv() > vcc_mv();
  // The program state while Vpp is not above Vcc: no pulse reaches the cell.
  no_vpp_pulse_ = lines && !vpp_up && part_.sheet().prog_vpp_max_mv != 0;
  if (!no_vpp_pulse_) no_vpp_noted_ = false;
  const bool on = lines && vpp_up;
  if (on == pulse_on_) return;
  if (!on) {
    end_pulse();
    return;
  }
  const PartDatasheet& d = part_.sheet();
  pulse_on_ = true;
  pulse_start_ns_ = now_ns_;
  pulse_address_ = address();
  // The data the part's pins get, through the socket.
  const uint16_t at_pins = wiring_.to_part(static_cast<uint16_t>(
      ppi_.latch(0) | (ppi_.drives_b() ? ppi_.latch(1) : uint8_t{0xFF}) << 8));
  pulse_low_ = static_cast<uint8_t>(at_pins);
  pulse_high_ = static_cast<uint8_t>(at_pins >> 8);
  pulse_vpp_mv_ = vpp_mv();
  pulse_in_range_ = vcc_mv() >= d.prog_vcc_min_mv && vcc_mv() <= d.prog_vcc_max_mv &&
                    pulse_vpp_mv_ >= d.prog_vpp_min_mv && pulse_vpp_mv_ <= d.prog_vpp_max_mv;
}

void SimBoard::end_pulse() {
  pulse_on_ = false;
  if (!pulse_in_range_) {
    note(SimRule::program_voltage, pulse_address_);
    return;
  }
  const PartDatasheet& d = part_.sheet();
  const int64_t width = now_ns_ - pulse_start_ns_;
  if (width < d.pulse_min_ns || width > d.pulse_max_ns) note(SimRule::pulse_width, pulse_address_);
  part_.pulse(pulse_address_, pulse_low_, pulse_high_, width, pulse_vpp_mv_);
}

void SimBoard::lines_changed() {
  const bool drives = part_drives();
  if (!drives) read_access_ = false;
  if (drives && !driving_ && eeprom()) {  // a read cycle begins
    eeprom_time();
    eeprom_.read_cycle(part_, now_ns_);
  }
  driving_ = drives;

  const bool clash = drives && (ppi_.drives_a() || (part_.width() == 1 && ppi_.drives_b()));
  if (clash && !contention_) note(SimRule::bus_contention, address());
  contention_ = clash;

  if (part_.traits().pulse_lines != PulseLines::none) {
    update_pulse();
  } else if (eeprom()) {
    const int b = category_.pgm_byte;
    const bool we_low =
        b >= 0 && b <= 2 &&
        !(latch_[static_cast<std::size_t>(b)] & static_cast<uint8_t>(category_.pgm_bit));
    const bool writing = powered() && ce_ && !oe_ && we_low;
    if (eep_writing_ && !writing && powered()) {
      eeprom_time();
      const int32_t a = address();
      const uint8_t driven = ppi_.drives_a() ? ppi_.latch(0) : uint8_t{0xFF};
      const auto at_pins = static_cast<uint8_t>(wiring_.to_part(uint16_t{0xFF00} | driven));
      if (!eeprom_.cycle(part_, a, at_pins, now_ns_)) {
        note(SimRule::eeprom_write_busy, a);
      }
      eeprom_time();
    }
    eep_writing_ = writing;
  }
}

void SimBoard::eeprom_time() {
  eeprom_.advance(part_, now_ns_);
  counters_.eeprom_bytes = eeprom_.bytes_written();
  counters_.eeprom_cycles = eeprom_.write_cycles();
  for (; partial_seen_ < eeprom_.partial_sectors(); ++partial_seen_) {
    note(SimRule::sector_partial, eeprom_.last_partial_sector());
  }
}

void SimBoard::period(int64_t length) {
  ++counters_.periods;
  counters_.timer_ns += length;
  deadline_ns_ = now_ns_ + length;
  if (driving_) read_access_ = true;
  if (pulse_on_ && pulse_in_range_) ++counters_.pulses;
  // A pulse timed in the program state without Vpp: once per pulse.
  if (no_vpp_pulse_ && !no_vpp_noted_) {
    no_vpp_noted_ = true;
    const PartDatasheet& d = part_.sheet();
    note(SimRule::program_vpp_low, address(),
         strf(" of %.2f-%.2f V (%.2f V at the pin; not programmed)", d.prog_vpp_min_mv / 1000.0,
              d.prog_vpp_max_mv / 1000.0, vpp_mv() / 1000.0));
  }
  // The 2716 with CE/PGM high, OE high, data and Vpp on: the state the
  // power-up sequences leave it in while the supplies settle.
  if (part_.traits().pulse_lines == PulseLines::ce_released && !ce_seen_ && !settle_noted_ &&
      program_lines() && vpp_at_part() && vpp_mv() > vcc_mv()) {
    settle_noted_ = true;
    note(SimRule::program_state_settle, address());
  }
}

uint8_t SimBoard::bus_read(int port) {
  if (!driving_) return 0xFF;
  ++counters_.part_reads;
  const int32_t a = address();
  if (read_access_) {  // a timed read access (not a program-verify read-back)
    read_access_ = false;
    if (vpp_switched()) {
      note(SimRule::vpp_on_read, a);
    } else {
      if (vpp_at_part() && vpp_mv() > vcc_mv()) note(SimRule::vpp_on_read_wired, a);
      const PartDatasheet& d = part_.sheet();
      if (vcc_mv() < d.read_vcc_min_mv || vcc_mv() > d.read_vcc_max_mv)
        note(SimRule::read_voltage, a);
    }
  }
  if (eeprom()) {
    if (port != 0 && part_.width() == 0) return 0xFF;  // D8-D15 do not reach a byte-wide part
    eeprom_time();
    // Before the write cycle has begun the part still shows the old byte.
    if (eeprom_.loading()) note(SimRule::eeprom_read_loading, a);
    if (eeprom_.busy(now_ns_)) {
      // Data polling reads the last byte loaded; any other read gets status
      // bits where it wanted data.
      if (a != eeprom_.last_address()) note(SimRule::eeprom_read_busy, a);
      return port == 0 ? seen(0, eeprom_.status_read(part_, now_ns_), 0xFF) : uint8_t{0xFF};
    }
  }
  if (wiring_.data_sound()) return port == 0 ? part_.read_low(a) : part_.read_high(a);
  const uint8_t low = part_.read_low(a);
  return seen(port, low, part_.read_high(a));
}

uint8_t SimBoard::seen(int port, uint8_t low, uint8_t high) const {
  const uint16_t word = wiring_.to_board(static_cast<uint16_t>(low | high << 8));
  return static_cast<uint8_t>(port == 0 ? word : word >> 8);
}

void SimBoard::write_power(uint8_t value) {
  const uint8_t old = power_;
  power_ = value;
  if (((old ^ value) & 0x7F) && ce_) note(SimRule::power_while_selected, address());
  if ((value & kPwrDacLoad) && !(old & kPwrDacLoad)) {
    const int channel = dac_.load();
    if (channel >= kDacVcc && channel <= kDacVpp2 && dac_.code(channel) == 0xFF) {
      note(SimRule::dac_ff, -1);
    }
  }
  if ((value & kPwrOn) && !(old & kPwrOn)) {
    power_on();
  } else if (!(value & kPwrOn) && (old & kPwrOn)) {
    power_off();
  } else if ((value & 0x7F) != 0) {
    ensure_part();
  }
  check_supplies();
  lines_changed();
}

// The part goes into the socket when it first gets any supply.
void SimBoard::ensure_part() {
  if (part_.inserted() || settings_.empty_socket || socket_ == nullptr) return;
  const RomCategory& c = *socket_;
  // A file that holds another part is never taken, nor written over.
  image_refused_ = !sim_image_refusal(image_, SimPart::size_for(c)).empty();
  part_.insert(c,
               image_refused_ ? std::vector<uint8_t>(SimPart::size_for(c), 0xFF)
                              : sim_image_load(image_, SimPart::size_for(c)),
               settings_, part_number_);
  category_ = c;
  wiring_.wire(settings_.lines, part_.sheet(), c.name);
  if (settings_.erase && !erased_once_) part_.erase_all();
  erased_once_ = true;
}

void SimBoard::power_on() {
  ce_seen_ = false;
  oe_strobed_ = false;
  settle_noted_ = false;
  eeprom_.reset();
  if (settings_.empty_socket || socket_ == nullptr) return;
  const RomCategory& c = *socket_;
  if (part_.same_part(c)) {
    part_.rewire(c);
    category_ = c;
    wiring_.wire(settings_.lines, part_.sheet(), c.name);
  } else {
    save_image();
    part_ = SimPart();
    ensure_part();
  }
}

void SimBoard::power_off() {
  if (part_.inserted() && eeprom()) {
    eeprom_time();
    if (eeprom_.power_off(part_, now_ns_)) note(SimRule::eeprom_power_off, -1);
    counters_.eeprom_cycles = eeprom_.write_cycles();
  }
  save_image();
  ce_seen_ = false;
  oe_strobed_ = false;
}

}  // namespace rw
