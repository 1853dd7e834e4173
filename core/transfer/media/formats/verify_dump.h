// Sinks that do not store: the buffer verifier, the difference report shared
// with the device verifier, and the hex dump on standard output.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/transfer/media/format_row.h"

namespace rw {

struct Context;
struct TransferReport;

// A verifier read `byte` back where the source had data: it counts for the
// figures of what the part (or the buffer) holds.
void note_read_back(TransferReport& rep, int byte);

// Compares each unit with the buffer byte at its sink address; holes are
// never compared. -1 once err_count exceeds 1.
int16_t memory_vf(Context& cx, int16_t n);

// Reports a difference at the current write address: expected is the source
// unit, actual the byte found in the medium ("Memory" or "Rom"). Adds 1 to
// err_count. romwriter_tty prints at most three per transfer (-1 when this
// one was not printed).
int verify_err(Context& cx, std::string_view name, int expected, int actual);

// One line "AD:%6x  " and "%2x " per unit on standard output.
int16_t hexdump_wt(Context& cx, int16_t n);

inline constexpr MediumInfo kMemoryVerifyFormat = {
    .medium = Medium::memory_verify,
    .name = "Memory verify",
    .words = "Memory verify",
    .writer = memory_vf,
    .write_limit = kLimitMemory,
    .verifier = true,
};

inline constexpr MediumInfo kHexDumpFormat = {
    .medium = Medium::hexdump,
    .name = "Hex dump",
    .words = "hex dump",
    .writer = hexdump_wt,
    .write_limit = kFileLimit,
};

}  // namespace rw
