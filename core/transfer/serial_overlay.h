// Lays the part's serial number (cx.media.serial) over the units the engine
// hands to its sink: the bytes at their part addresses replace the image's
// units there, holes included, before the writer takes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/state/serial_number.h"

namespace rw {

struct Context;
struct TransferState;

// The bytes of the number in its format (low byte first for le16/le32,
// decimal digits for asciiN). Empty when it does not fit the format.
std::vector<uint8_t> serial_bytes(const SerialNumber& serial);

// How many bytes the format takes (2, 4 or N).
int serial_length(const SerialNumber& serial);

// Why the number cannot go on a part whose last byte address is last: it
// does not fit its format, or a byte falls outside 0-last. Empty when it can.
std::string serial_refusal(const SerialNumber& serial, int32_t last);

// The bytes as the dry run shows them: "00 01 00 00".
std::string serial_bytes_text(const SerialNumber& serial);

// Lays the bytes over the first n units at the sink head (sink addresses
// from ts.wt_adrs) when cx.media.serial_on; notes the bytes laid in
// cx.media.report.serial_placed.
void overlay_serial(Context& cx, TransferState& ts, int n);

// True when every byte of the number reached the writer in the last run.
bool serial_all_placed(const Context& cx);

}  // namespace rw
