#include "core/board/pulse_algorithms.h"

namespace rw {

// Placeholder until the class routines land.
PulseAlgorithm pulse_algorithm_for(int) { return nullptr; }

}  // namespace rw
