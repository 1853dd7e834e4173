// The programming routines of the category classes.
#pragma once

#include "core/board/board_state.h"

namespace rw {

// The routine of class alg (0-4; 6 and 7 share the EEPROM routine);
// nullptr for class 5 and for any other value.
PulseAlgorithm pulse_algorithm_for(int alg);

}  // namespace rw
