// Look-ups in the voltage table by the 7-character setting name. Each
// returns the code of the last matching entry, -1 when none matches.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/base/state/voltage_table.h"

namespace rw {

// The Vcc setting used for reading every device.
inline constexpr std::string_view kReadVccName = "5V     ";

int16_t vcc_code_of(const VoltageTable& table, std::string_view name);
int16_t vpp_code_of(const VoltageTable& table, std::string_view name);
int16_t vpp_code2_of(const VoltageTable& table, std::string_view name);

}  // namespace rw
