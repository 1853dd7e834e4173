/*
 * Converts between the fixed-column text of a catalogue line and a RomDef, and builds the line
 * shown for a device. romdef_parse and romdef_format work on the two scratch slots of DeviceState,
 * while romdef_decode and romdef_encode convert without shared state. Both directions rely on the
 * same column positions, so they must change together.
 */
#include "core/device/romdef_record.h"

#include "core/base/state/context.h"
#include "core/base/text/labels.h"
#include "core/base/text/strf.h"
#include "core/device/category_table.h"
#include "core/device/pulse_width.h"
#include "core/device/voltage_lookup.h"

namespace rw {

namespace {

constexpr std::size_t kNameLength = 20;
constexpr std::size_t kVoltageNameLength = 7;

int16_t digit_at(std::string_view line, std::size_t col) {
  const char c = line[col];
  return (c >= '0' && c <= '9') ? static_cast<int16_t>(c - '0') : int16_t{-1};
}

// Counts on both columns holding digits, since a -1 from digit_at would be mixed into the sum;
// romdef_line_read checks the columns used here.
int16_t two_digits_at(std::string_view line, std::size_t col) {
  return static_cast<int16_t>(digit_at(line, col) * 10 + digit_at(line, col + 1));
}

std::string padded(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

}  // namespace

std::string romdef_key(std::string_view name) { return padded(name, kNameLength); }

RomDef romdef_decode(std::string_view line) {
  RomDef def;
  def.name = std::string(line.substr(0, 20));
  def.ctg = two_digits_at(line, 20);
  def.tpals = digit_at(line, 28);
  def.kpals = digit_at(line, 30);
  def.retry = two_digits_at(line, 32);
  def.mul = two_digits_at(line, 36);
  def.disp = digit_at(line, 40);
  def.vcc = std::string(line.substr(42, kVoltageNameLength));
  def.vpp = std::string(line.substr(50, kVoltageNameLength));
  return def;
}

int romdef_parse(Context& cx, std::string_view line, int slot) {
  // 57 is where the last field ends: vpp starts at 50 and takes 7 characters.
  if (slot < 0 || slot > 1 || line.size() < 57) return -1;
  cx.device.scratch[static_cast<std::size_t>(slot)] = romdef_decode(line);
  return 0;
}

int romdef_encode(const RomDef& def, std::string& buffer) {
  auto one = [](int v) { return v >= 0 && v <= 9; };
  auto two = [](int v) { return v >= 0 && v <= 99; };
  // The ranges keep each number in its printed width: a retry of 100 would push the later columns
  // one to the right. A refusal leaves buffer untouched.
  if (!two(def.ctg) || !one(def.tpals) || !one(def.kpals) || !two(def.retry) || !two(def.mul) ||
      !one(def.disp)) {
    return -1;
  }
  // Gives 68 characters, of which romdef_line_write stores the first 64. The fixed zeros at
  // offsets 24 and 26 are not read back by romdef_decode.
  buffer = padded(def.name, kNameLength) +
           strf("%02d  0 0 %d %d %02d  %02d  %d ", def.ctg, def.tpals, def.kpals, def.retry,
                def.mul, def.disp) +
           padded(def.vcc, kVoltageNameLength) + ' ' + padded(def.vpp, kVoltageNameLength) +
           std::string(11, ' ');
  return 0;
}

int romdef_format(Context& cx, std::string& buffer, int slot) {
  if (slot < 0 || slot > 1) return -1;
  return romdef_encode(cx.device.scratch[static_cast<std::size_t>(slot)], buffer);
}

std::string device_line_text(const Context& cx, const RomDef& def, bool chooser) {
  const VoltageTable& volts = cx.device.voltages;
  std::string text = padded(def.name, kNameLength);
  text += category_name_text(def.ctg, 12);
  // A voltage name without a code in the table is shown as asterisks of the same width, so the
  // columns after it stay in line.
  text += vcc_code_of(volts, def.vcc) >= 0 ? padded(def.vcc, 6) : std::string("******");
  text += vpp_code_of(volts, def.vpp) >= 0 ? padded(def.vpp, 7) : std::string("*******");
  text += pulse_width_text(def.tpals, def.kpals);
  text += (def.retry >= 0 && def.retry <= 99) ? strf("%02d", def.retry) : std::string("??");
  text += "    ";
  text += (def.mul >= 0 && def.mul <= 99) ? strf("%02d", def.mul) : std::string("??");
  text += "  ";
  if (chooser) return text;
  text += label_text(cx.lang, def.disp == 1 ? Label::disp_shown : Label::disp_hidden);
  text += "   ";
  return text;
}

}  // namespace rw
