// The program-side copies of the board's write-only latches and the
// installed programming routine. All copies are 0 when the program starts.
#pragma once

#include <array>
#include <cstdint>

namespace rw {

struct Context;

// The programming routine of the current category class: programs d0 (and d1)
// at the address already on the latches with a pulse of n timer periods, then
// reads the location back into b0 and b1. Returns 0, or -1 when the board
// timer stopped answering during the routine.
using PulseAlgorithm = int (*)(Context& cx, int16_t& b0, int16_t& b1, int16_t n);

struct BoardState {
  uint8_t control = 0;                      // control latch D8h
  uint8_t power = 0;                        // power latch DAh
  uint8_t dac_line = 0;                     // port C (D4h in PPI mode): DAC data bit 2, clock bit 3
  std::array<uint8_t, 4> addr{0, 0, 0, 0};  // A0-A7, A8-A15, A16-A23, byte 3 (never output)
  uint8_t timer_code = 0;                   // the remembered timer code
  // What the address latches A0-A7, A8-A15 and A16-A23 hold as far as the
  // program knows (-1: not known). addr_out writes only the latches whose
  // value changes; power-up forgets them all.
  std::array<int16_t, 3> latched{-1, -1, -1};
  PulseAlgorithm algorithm = nullptr;  // installed by algorithm_select only

  // Set when a done-bit poll of the timer ran out of time: the board does
  // not answer. Reported once; every later timer wait returns -1 at once and
  // the routines give up. Cleared by the next power-up.
  bool timer_failed = false;
  // Host time a timer period may take beyond its nominal length before the
  // board counts as not answering.
  int32_t timer_grace_ms = 5000;
};

}  // namespace rw
