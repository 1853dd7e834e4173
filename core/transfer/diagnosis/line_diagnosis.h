// What the differences between a part and its image say about the part's
// lines: a data line that reads one level at every difference, an address
// line that does not switch (the data read at an address belongs at the
// address with that line's bit changed), the byte lane of a 16-bit part
// that fails, the lane of a lane set the part holds instead of its own.
// A pure function of what the run read; the sentences go after the run's
// own lines.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/base/state/compare_log.h"
#include "core/board/socket_pins.h"

namespace rw {

struct DiagnosisInput {
  // The differences at sink byte addresses, in address order.
  std::span<const ReadDifference> differences;
  // The image's byte at a sink byte address; -1 where the run never saw it.
  std::function<int(int32_t)> wanted;
  int data_width = 8;                  // 8 or 16; on 16 the odd byte is D8-D15
  int address_width = 0;               // the part's address lines (A0 .. A[n-1]), by word on 16
  const SocketPinMap* pins = nullptr;  // null: no pin is named
  // A part of a lane set: the lane it should hold, of `lanes`, and what
  // each lane of the image holds at a sink byte address (-1: unknown).
  int lane = -1;
  int lanes = 0;
  std::function<int(int, int32_t)> lane_wanted;
};

// Fewer differences than this never name a line.
inline constexpr std::size_t kDiagnosisMinDifferences = 4;

// The sentences of the diagnosis, none when the differences are too few to
// tell.
std::vector<std::string> diagnose_differences(const DiagnosisInput& in);

}  // namespace rw
