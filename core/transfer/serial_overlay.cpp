/*
 * Turns a serial number into bytes and lays them over the units waiting for the sink. The refusal
 * check, the text and the overlay all take their bytes from serial_bytes, where an empty result
 * means that there is nothing to lay. The overlay needs the units to pass through the sink ring,
 * so the span path stays off while a serial number is on.
 */
#include "core/transfer/serial_overlay.h"

#include "core/base/state/context.h"
#include "core/base/text/hex_text.h"
#include "core/base/text/strf.h"
#include "core/transfer/transfer_state.h"

namespace rw {

int serial_length(const SerialNumber& serial) {
  switch (serial.format) {
    case SerialFormat::le16:
    case SerialFormat::be16:
      return 2;
    case SerialFormat::le32:
    case SerialFormat::be32:
      return 4;
    case SerialFormat::ascii:
      return serial.digits;
  }
  return 0;
}

std::vector<uint8_t> serial_bytes(const SerialNumber& serial) {
  if (serial.used_up) return {};
  const int length = serial_length(serial);
  uint32_t v = serial.value;
  std::vector<uint8_t> out(static_cast<std::size_t>(length));
  if (serial.format == SerialFormat::ascii) {
    // Fills from the last digit: 42 in four digits gives 0042, while 12345 leaves v at 1 and is
    // refused below.
    for (int k = length; k-- > 0; v /= 10)
      out[static_cast<std::size_t>(k)] = static_cast<uint8_t>('0' + v % 10);
    if (v != 0) return {};  // more digits than N
    return out;
  }
  if (length == 2 && v > 0xFFFF) return {};
  const bool big = serial.format == SerialFormat::be16 || serial.format == SerialFormat::be32;
  // The low byte leaves v first: 1234h puts 34h at index 0 for le16 and at index 1 for be16.
  for (int k = 0; k < length; ++k, v >>= 8) {
    out[static_cast<std::size_t>(big ? length - 1 - k : k)] = static_cast<uint8_t>(v & 0xFF);
  }
  return out;
}

std::string serial_refusal(const SerialNumber& serial, int32_t last) {
  if (serial.used_up) return "--serial: the numbers are used up: the last one was ffffffff";
  if (serial_bytes(serial).empty()) {
    return strf("--serial: the number %s does not fit its format",
                lx(static_cast<int32_t>(serial.value)).c_str());
  }
  // In 64 bits, so an address near the top of int32_t cannot wrap. Four bytes at FFFEh end at
  // 10001h, beyond a last address of FFFFh.
  const int64_t end = int64_t{serial.address} + serial_length(serial) - 1;
  if (serial.address < 0 || end > last) {
    return strf("--serial: bytes %s-%s fall outside the part (0-%s)", lx(serial.address).c_str(),
                lx(static_cast<int32_t>(end)).c_str(), lx(last).c_str());
  }
  return {};
}

std::string serial_bytes_text(const SerialNumber& serial) {
  std::string text;
  for (const uint8_t b : serial_bytes(serial)) {
    if (!text.empty()) text += ' ';
    text += strf("%02x", static_cast<unsigned>(b));
  }
  return text;
}

void overlay_serial(Context& cx, TransferState& ts, int n) {
  if (!cx.media.serial_on || n <= 0) return;
  const SerialNumber& serial = cx.media.serial;
  const int64_t first = serial.address;
  const int64_t end = first + serial_length(serial);
  if (int64_t{ts.wt_adrs} + n <= first || ts.wt_adrs >= end) return;
  const std::vector<uint8_t> bytes = serial_bytes(serial);
  if (bytes.empty()) return;
  for (int i = 0; i < n; ++i) {
    // k is the byte of the number that unit i takes: with the number at 100h and wt_adrs at F0h,
    // unit 16 takes byte 0.
    const int64_t k = int64_t{ts.wt_adrs} + i - first;
    if (k < 0 || k >= static_cast<int64_t>(bytes.size())) continue;
    ts.sink_q[static_cast<std::size_t>((ts.sink_head + i) & kRingMask)] =
        bytes[static_cast<std::size_t>(k)];
    // One bit per byte, so a number split over two writer calls adds up.
    cx.media.report.serial_placed |= uint32_t{1} << k;
  }
}

bool serial_all_placed(const Context& cx) {
  const int length = serial_length(cx.media.serial);
  // Four bytes give the mask Fh; the test for 32 is there because a shift by the full width is
  // undefined.
  const uint32_t all = length >= 32 ? ~uint32_t{0} : (uint32_t{1} << length) - 1;
  return (cx.media.report.serial_placed & all) == all;
}

}  // namespace rw
