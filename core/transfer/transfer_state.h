// The state of one run of the transfer engine. `transfer` keeps it on its
// stack and links it into cx.media.run for the duration of the run; the
// readers and writers work through it (see transfer.h for their contract).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "core/base/state/context.h"
#include "core/transfer/file_sink_marks.h"
#include "core/transfer/format_slot.h"

namespace rw {

inline constexpr int kRingSize = 256;
inline constexpr int kRingMask = 255;

struct TransferState {
  // Source side.
  int32_t read_pos = 0;  // the reader's position in its medium
  int32_t src_adrs = 0;  // source address of the next unit the reader appends
  int32_t remain = 0;    // total_ad_n - source address, set by gibs
  std::array<int16_t, kRingSize> src_q{};
  int q_head = 0;       // ring index of the first queued unit
  int16_t q_count = 0;  // queued units of the current run
  int32_t q_base = 0;   // source address of the unit at the queue head
  int new_start = 0;    // ring index where this call's units begin
  int16_t pending = 0;  // units appended in this call, not yet queued
  bool new_segment = false;
  bool end_of_data = false;
  bool write_failure_noted = false;  // "File write error" was posted for this run

  // Sink side.
  std::array<int16_t, kRingSize> sink_q{};
  int sink_head = 0;
  int16_t sink_count = 0;
  int32_t wt_adrs = 0;  // sink address of the unit at the sink head
  int16_t block_size = 16;
  int16_t block_mask = 15;
  bool first_record = true;
  bool final_call = false;

  // What the reader's and the writer's formats keep during the run (each
  // format's own state type), reset with the run.
  FormatSlot source_format;
  FormatSlot sink_format;
  // Called when a reader error or the operator's stop ends the run, for a
  // writer that holds units back (the page writer writes its page).
  void (*on_stop)(Context& cx) = nullptr;
  // Called when the run ends (at its end or stopped) for a file writer
  // that sets the report's figures of its file itself; true when it did.
  bool (*settle_sink)(Context& cx) = nullptr;
  bool sink_settled = false;  // the report's figures are those of the file
  FileSinkMarks file_marks;   // what a file sink holds for certain

  // Reader side: appends one unit after this call's earlier ones.
  void push(int16_t unit) {
    src_q[(new_start + pending) & kRingMask] = unit;
    ++pending;
  }
  // Reader side: appends n bytes from p as units (n <= kRingSize).
  void push_bytes(const uint8_t* p, int n) {
    int at = (new_start + pending) & kRingMask;
    int first = n < kRingSize - at ? n : kRingSize - at;
    widen(p, src_q.data() + at, first);
    widen(p + first, src_q.data(), n - first);
    pending = static_cast<int16_t>(pending + n);
  }
  // Writer side: the low bytes of the next n units (a hole gives FFh),
  // taken; true when none of them was a hole.
  bool take_bytes(uint8_t* out, int n) {
    int first = n < kRingSize - sink_head ? n : kRingSize - sink_head;
    const bool holes = narrow(sink_q.data() + sink_head, out, first) |
                       narrow(sink_q.data(), out + first, n - first);
    taken(n);
    return !holes;
  }
  // Bytes to units and back, 16 at a time with vector instructions.
  static void widen(const uint8_t* p, int16_t* q, int n) {
    for (; n >= 16; n -= 16, p += 16, q += 16) {
      Bytes16 b;
      std::memcpy(&b, p, sizeof b);
      Units16 u = __builtin_convertvector(b, Units16);
      std::memcpy(q, &u, sizeof u);
    }
    for (int k = 0; k < n; ++k) q[k] = p[k];
  }
  // True when a hole (a negative unit) was among them.
  static bool narrow(const int16_t* q, uint8_t* p, int n) {
    Units16 all{};
    for (; n >= 16; n -= 16, p += 16, q += 16) {
      Units16 u;
      std::memcpy(&u, q, sizeof u);
      all |= u;
      Bytes16 b = __builtin_convertvector(u, Bytes16);
      std::memcpy(p, &b, sizeof b);
    }
    uint64_t w[4];
    std::memcpy(w, &all, sizeof w);
    uint64_t any = w[0] | w[1] | w[2] | w[3];
    for (int k = 0; k < n; ++k) {
      any |= static_cast<uint16_t>(q[k]);
      p[k] = static_cast<uint8_t>(q[k]);
    }
    return (any & 0x8000800080008000ULL) != 0;
  }
  typedef uint8_t Bytes16 __attribute__((vector_size(16)));
  typedef int16_t Units16 __attribute__((vector_size(32)));

  // Writer side: the i-th unit from the sink head, not yet taken.
  int16_t peek_sink(int i) const { return sink_q[(sink_head + i) & kRingMask]; }
  // Takes n units at once (after looking at them with peek_sink).
  void taken(int n) {
    sink_head = (sink_head + n) & kRingMask;
    sink_count = static_cast<int16_t>(sink_count - n);
    wt_adrs += n;
  }
  // Writer side: the unit just taken did not reach the sink (a file that
  // cannot seek back to its address): the report passes over it as over a
  // hole.
  void not_placed() { sink_q[(sink_head - 1) & kRingMask] = -1; }
  // Writer side: takes the unit at the sink head (its address is wt_adrs).
  int16_t take() {
    int16_t u = sink_q[sink_head];
    sink_head = (sink_head + 1) & kRingMask;
    --sink_count;
    ++wt_adrs;
    return u;
  }
};

// The engine state of the run in progress (the callbacks run only inside one).
inline TransferState& run_state(Context& cx) { return *cx.media.run; }

}  // namespace rw
