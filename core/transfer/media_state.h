// The installed source and sink callbacks, the job's read and write files and
// the link to the engine state of the transfer in progress.
#pragma once

#include <cstdint>

#include "core/transfer/media_file.h"

namespace rw {

struct Context;
struct TransferState;

// A source medium: appends the units of one chunk or record to the engine's
// source queue. 20 more may follow, 21 end of data, 30 read error, 31
// checksum error; anything else counts as 20.
using MediaReader = int16_t (*)(Context& cx);
// A sink medium: takes n units from the engine's sink queue. 0 done, -1
// failed, 1 took only part and wants to be called again.
using MediaWriter = int16_t (*)(Context& cx, int16_t n);

struct MediaState {
  MediaReader reader = nullptr;
  MediaWriter writer = nullptr;
  MediaFile read_file;
  MediaFile write_file;
  // The engine state of the transfer in progress; null between transfers.
  TransferState* run = nullptr;
};

}  // namespace rw
