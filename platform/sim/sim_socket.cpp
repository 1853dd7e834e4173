/*
 * Turns the line faults into masks and a permutation of the data lines, and passes data words
 * through them both ways. wire() looks each fault up in the part's pin map; after it, to_part()
 * carries what the board drives to the part's pins and to_board() carries the part's levels back.
 * Held levels belong to the part's pins, so they are applied after the crossing on the way in and
 * before it on the way out.
 */
#include "platform/sim/sim_socket.h"

#include <utility>

#include "core/base/text/strf.h"

namespace rw {

SimSocket::SimSocket() {
  // Starts with each line meeting its own number; the zeros of the member's initializer would send
  // all of them to D0.
  for (std::size_t i = 0; i < part_line_.size(); ++i) part_line_[i] = static_cast<uint8_t>(i);
}

namespace {

using Kind = SimLineFault::Kind;

std::string no_line(const SimLineFault& f, std::string_view category, char letter, int line) {
  return strf("%s: a %.*s has no line %c%d", f.setting.c_str(), static_cast<int>(category.size()),
              category.data(), letter, line);
}

}  // namespace

std::string SimSocket::wire(const std::vector<SimLineFault>& faults, const PartDatasheet& sheet,
                            std::string_view category) {
  *this = SimSocket();
  if (faults.empty()) return {};
  const int name_len = static_cast<int>(category.size());
  if (sheet.pins == nullptr) {
    return strf("%s: no pin map for a %.*s", faults.front().setting.c_str(), name_len,
                category.data());
  }
  const SocketPinMap& map = *sheet.pins;
  // Faults gather in a separate socket that is copied over only once all have passed, so a refusal
  // midway leaves this one sound.
  SimSocket w;
  // Holds the part's line at a level (a stuck or an open line).
  auto hold = [&w](bool data, int line, int level) {
    // A held line leaves the keep mask and has its level in the set mask. D3 held at 1 gives keep
    // FFF7h and set 0008h. The old set bit is cleared first, so the last fault on a line wins.
    if (data) {
      w.data_keep_ = static_cast<uint16_t>(w.data_keep_ & ~(1u << line));
      w.data_set_ = static_cast<uint16_t>((w.data_set_ & ~(1u << line)) | (level << line));
      w.data_sound_ = false;
    } else {
      w.address_keep_ &= ~(int32_t{1} << line);
      w.address_set_ = (w.address_set_ & ~(int32_t{1} << line)) | (int32_t{level} << line);
    }
  };
  for (const SimLineFault& f : faults) {
    switch (f.kind) {
      case Kind::stuck_data:
        // A 0 in the map marks a line the part does not have.
        if (map.data[f.first] == 0) return no_line(f, category, 'D', f.first);
        hold(true, f.first, f.second);
        break;
      case Kind::stuck_address:
        if (map.address[f.first] == 0) return no_line(f, category, 'A', f.first);
        hold(false, f.first, f.second);
        break;
      case Kind::swapped_data:
        if (map.data[f.first] == 0) return no_line(f, category, 'D', f.first);
        if (map.data[f.second] == 0) return no_line(f, category, 'D', f.second);
        // Swaps add up in the order given: D0:D1 followed by D1:D2 takes the board's D0 to D1, D1
        // to D2 and D2 to D0.
        std::swap(w.part_line_[static_cast<std::size_t>(f.first)],
                  w.part_line_[static_cast<std::size_t>(f.second)]);
        w.data_sound_ = false;
        w.crossed_ = true;
        break;
      case Kind::open_pin: {
        const PinLine at = line_at_pin(map, f.first);
        if (at.role == PinRole::absent) {
          return strf("%s: a %.*s has %d pins, no pin %d", f.setting.c_str(), name_len,
                      category.data(), map.pin_count, f.first);
        }
        if (at.role == PinRole::other) {
          return strf(
              "%s: pin %d of a %.*s (%d pins) is a supply or control pin; only a data or "
              "address pin can be left open here",
              f.setting.c_str(), f.first, name_len, category.data(), map.pin_count);
        }
        // A CMOS input left open floats to its pull-up.
        hold(at.role == PinRole::data, at.line, 1);
        break;
      }
    }
  }
  *this = w;
  return {};
}

uint16_t SimSocket::to_part(uint16_t driven) const {
  if (!crossed_) return static_cast<uint16_t>((driven & data_keep_) | data_set_);
  unsigned at_pins = 0;
  for (std::size_t i = 0; i < part_line_.size(); ++i) {
    // With D0 and D1 crossed, a driven 0001h arrives as 0002h before the holds apply.
    if (driven & (1u << i)) at_pins |= 1u << part_line_[i];
  }
  return static_cast<uint16_t>((at_pins & data_keep_) | data_set_);
}

uint16_t SimSocket::to_board(uint16_t driven) const {
  // With D0 and D1 crossed and the part's D0 stuck at 1, the board sees that 1 on its D1.
  const unsigned at_pins = (driven & data_keep_) | data_set_;
  if (!crossed_) return static_cast<uint16_t>(at_pins);
  unsigned seen = 0;
  for (std::size_t i = 0; i < part_line_.size(); ++i) {
    if (at_pins & (1u << part_line_[i])) seen |= 1u << i;
  }
  return static_cast<uint16_t>(seen);
}

}  // namespace rw
