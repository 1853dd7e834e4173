/*
 * Uses the number of a programming class as an index into a constant table of traits. class_traits
 * first asks class_defined whether the number lies inside the table, so a value outside it yields
 * a fallback row instead of an access past the end. The rows are constant and live as long as the
 * program, so a caller may keep the reference it gets.
 */
#include "core/board/class_traits.h"

#include <array>
#include <cstddef>

#include "core/board/eeprom_write.h"
#include "core/board/routines/pulse_algorithms.h"

namespace rw {
namespace {

// In the order of ProgClass.
constexpr std::array<ClassTraits, 8> kClassTraits = {{
    {.routine = pulse_class0,
     .clears_bits_only = true,
     .blank_needs_no_pulse = true,
     .pulse_lines = PulseLines::ce_released},
    {.routine = pulse_class1,
     .clears_bits_only = true,
     .blank_needs_no_pulse = true,
     .pulse_lines = PulseLines::ce_active,
     .vpp_on_oe_pin = true},
    {.routine = pulse_class2,
     .clears_bits_only = true,
     .blank_needs_no_pulse = true,
     .pulse_lines = PulseLines::pgm_pin},
    {.routine = pulse_class3,
     .clears_bits_only = true,
     .blank_needs_no_pulse = true,
     .pulse_lines = PulseLines::ce_active,
     .oe_alone_reads = true},
    {.routine = pulse_class4,
     .clears_bits_only = true,
     .blank_needs_no_pulse = true,
     .pulse_lines = PulseLines::ce_after_oe_strobe},
    {.clears_bits_only = true,  // flash: no routine of its own
     .method_text = "flash",
     .erase_text = "electrically, outside this program"},
    {.routine = pulse_eeprom,
     .page_write = true,
     .chip_erase = true,
     .toggle_bit = true,
     .method_text = "flash, page write",
     .erase_text = "electrically, by the program (Erase rom)",
     .erase_message = "Erase AT29C256"},
    {.routine = pulse_eeprom,
     .page_write = true,
     .chip_erase = true,
     .a14_on_bit15 = true,
     .toggle_bit = true,
     .method_text = "EEPROM page write",
     .erase_text = "electrically, by the program (Erase rom)",
     .erase_message = "Erase AT28C256"},
}};

// Only the member defaults apply here, so method_text still reads as for a UV-EPROM although
// clears_bits_only is false.
constexpr ClassTraits kUndefined{};

}  // namespace

bool class_defined(ProgClass c) {
  const auto i = static_cast<int16_t>(c);
  // With eight rows, 7 passes and 8 does not. A negative value stops at the first test, before the
  // cast to an unsigned type.
  return i >= 0 && static_cast<std::size_t>(i) < kClassTraits.size();
}

const ClassTraits& class_traits(ProgClass c) {
  return class_defined(c) ? kClassTraits[static_cast<std::size_t>(c)] : kUndefined;
}

}  // namespace rw
