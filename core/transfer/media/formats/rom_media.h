// The "Rom" medium: the device in the programmer's socket, read and
// programmed through the board. The device address is the byte address
// shifted right by the device's width.
#pragma once

#include <array>
#include <cstdint>

#include "core/base/state/media_state.h"
#include "core/transfer/media/format_row.h"
#include "core/transfer/transfer_state.h"

namespace rw {

struct Context;

// Up to 32 device addresses (32 or 64 units) per call.
ReadStatus rom_rd(Context& cx);
// Programs each address with rom_write1; -1 once err_count exceeds 1. After
// the Write's check (cx.media.blank), a UV-EPROM or OTP unit that is FFh in
// the image and read FFh there gets no pulse; it is counted in
// cx.media.report.not_pulsed (bytes).
int16_t rom_wt(Context& cx, int16_t n);
// The page writer's state in a run: the units collected for its one write.
struct RomPageState {
  std::array<int16_t, 64> units{};
  int32_t base = -1;  // device address of the page; -1: nothing collected
  int lo = 0;         // first and last position collected
  int hi = 0;
};
inline RomPageState& rom_page_state(TransferState& ts) { return ts.sink_format.as<RomPageState>(); }

// The devices programmed by pages: collects the units of each 64-byte page
// and hands them to page_write once, when the page's last byte has come,
// when the write address leaves the page or when the run ends (a reader
// error included). Holes keep the part's bytes.
int16_t rom_page_wt(Context& cx, int16_t n);
// Compares each unit with the device; differences go to verify_err.
int16_t rom_vf(Context& cx, int16_t n);
// The blank check before programming a part whose cells only go from 1 to
// 0: counts, in cx.media.report, the data bytes that need a 1 bit where the
// part holds a 0 (they cannot be programmed), with the first address, and
// notes in cx.media.blank which bytes read FFh.
int16_t rom_blank_ck(Context& cx, int16_t n);
// Reads the device at each unit and notes it in cx.media.compare only: no
// difference is reported or counted (the extra read for the diagnosis).
int16_t rom_compare_rd(Context& cx, int16_t n);

inline constexpr MediumInfo kRomFormat = {
    .medium = Medium::rom,
    .name = "Rom",
    .words = "Rom",
    .reader = rom_rd,
    .writer = rom_wt,
    .read_limit = kLimitDevice,
    .write_limit = kLimitDevice,
    .device = true,
};

inline constexpr MediumInfo kRomVerifyFormat = {
    .medium = Medium::rom_verify,
    .name = "Rom verify",
    .words = "Rom verify",
    .writer = rom_vf,
    .write_limit = kLimitDevice,
    .device = true,
    .verifier = true,
};

}  // namespace rw
