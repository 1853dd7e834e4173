// The programming routines of the category classes.
#pragma once

#include "core/base/state/board_state.h"
#include "core/base/state/prog_class.h"

namespace rw {

// The routine of class c (class_traits(c).routine): nullptr for the flash
// class and for a value outside the table.
PulseAlgorithm pulse_algorithm_for(ProgClass c);

// The routines themselves: program d0/d1 at the address on the latches with a
// pulse of n periods of the remembered timer code, then read back into b0/b1.
int pulse_class0(Context& cx, int16_t& b0, int16_t& b1, int16_t n);
int pulse_class1(Context& cx, int16_t& b0, int16_t& b1, int16_t n);
int pulse_class2(Context& cx, int16_t& b0, int16_t& b1, int16_t n);
int pulse_class3(Context& cx, int16_t& b0, int16_t& b1, int16_t n);
int pulse_class4(Context& cx, int16_t& b0, int16_t& b1, int16_t n);

}  // namespace rw
