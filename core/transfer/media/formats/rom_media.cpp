// The "Rom" medium: reading, programming and verifying the device in the
// socket. The media work in byte addresses; the device address is the byte
// address shifted right by width. On a 16-bit part the even byte of a word
// is d0 (D0-D7) and the odd byte d1 (D8-D15).
#include "core/transfer/media/formats/rom_media.h"

#include <array>

#include "core/base/services/interrupt.h"
#include "core/board/class_traits.h"
#include "core/board/eeprom_write.h"
#include "core/board/port_protocol.h"
#include "core/board/power_sequence.h"
#include "core/board/rom_write.h"
#include "core/transfer/media/formats/verify_dump.h"
#include "core/transfer/transfer.h"
#include "core/transfer/transfer_state.h"

namespace rw {

namespace {

// 0, or -1 when the board did not answer (it has reported so).
inline int read_word(Context& cx, int32_t device_address, int16_t& lo, int16_t& hi) {
  addr_set(cx, device_address);
  addr_out(cx);
  return rom_read1(cx, lo, hi);
}

// A compare of the image's unit with what the part read there: for the
// run's figures and the diagnosis of its differences.
inline void note_compare(Context& cx, int32_t address, int16_t unit, int16_t read) {
  note_read_back(cx.media.report, read);
  cx.media.compare.note(address, static_cast<uint8_t>(unit), static_cast<uint8_t>(read & 0xFF));
}

// The programming pass reaches the image's unit at the sink head, for the
// diagnosis of the differences a later compare finds.
inline void note_programmed(Context& cx, const TransferState& ts) {
  const int16_t u = ts.sink_q[ts.sink_head];
  if (u >= 0) cx.media.compare.note_programmed(ts.wt_adrs, static_cast<uint8_t>(u));
}

}  // namespace

ReadStatus rom_rd(Context& cx) {
  TransferState& ts = run_state(cx);
  const int width = cx.device.setup.width;
  ts.src_adrs = ts.read_pos - cx.job.top_adrs;
  if (ts.src_adrs < 0) {  // only at the start: begin at the window's top
    ts.read_pos = cx.job.top_adrs;
    ts.src_adrs = 0;
  }
  gibs(cx);
  for (int i = 0; i < 32; ++i) {
    if (ts.remain <= 0 || interrupted(cx)) {  // the engine sees the request
      ts.end_of_data = true;
      return ReadStatus::end;
    }
    int16_t lo = 0;
    int16_t hi = 0;
    if (read_word(cx, ts.read_pos >> width, lo, hi) != 0)
      return ReadStatus::read_error;  // no data, not FFh
    if (width == 0 || (ts.read_pos & 1) == 0) {
      --ts.remain;
      ts.push(static_cast<int16_t>(lo & 0xFF));
      ++ts.read_pos;
    }
    if (width == 1) {
      if (ts.remain <= 0) {
        ts.end_of_data = true;
        return ReadStatus::end;
      }
      --ts.remain;
      ts.push(static_cast<int16_t>(hi & 0xFF));
      ++ts.read_pos;
    }
  }
  return ReadStatus::more;
}

namespace {

// A device byte address that would not program, for the run's report.
void note_failed_address(Context& cx, int32_t byte_address) {
  TransferReport& rep = cx.media.report;
  if (rep.failed_units++ == 0) rep.failed_first = byte_address;
}

// After the second failed address the engine still hands over the whole
// blocks it has queued; they are dropped, not programmed. So are they once
// the operator asked to stop.
bool write_stopped(Context& cx, TransferState& ts, int16_t n) {
  if (cx.job.err_count <= 1 && !interrupted(cx)) return false;
  for (int16_t i = 0; i < n; ++i) ts.take();
  return true;
}

// Whether units the part already holds blank may go without a pulse: on a
// UV-EPROM or OTP part, after the Write's check has read the part, unless
// the board wants its exact sequences.
bool may_leave_blank(Context& cx) {
  return !cx.media.blank.empty() && class_traits(cx.device.setup.alg).blank_needs_no_pulse &&
         !exact_sequences(cx);
}

// The unit at one_address (d0, and d1 on a word-wide part) is FFh in every
// byte, and the check read FFh there: a pulse would change nothing.
bool stays_blank(const Context& cx, int width) {
  const JobParams& j = cx.job;
  const BlankMap& blank = cx.media.blank;
  const int32_t first = j.one_address << width;
  if (j.d0 != 0xFF || !blank.blank(first)) return false;
  return width == 0 || (j.d1 == 0xFF && blank.blank(first + 1));
}

}  // namespace

int16_t rom_wt(Context& cx, int16_t n) {
  TransferState& ts = run_state(cx);
  JobParams& j = cx.job;
  const int width = cx.device.setup.width;
  if (write_stopped(cx, ts, n)) return -1;
  const bool leave_blank = may_leave_blank(cx);
  int16_t left = n;
  while (left > 0) {
    j.one_address = ts.wt_adrs >> width;
    j.d0 = -1;
    j.d1 = -1;
    if (width == 0 || (ts.wt_adrs & 1) == 0) {
      note_programmed(cx, ts);
      j.d0 = ts.take();
      --left;
    }
    // A word split between two calls is programmed twice, once per byte.
    if (width == 1 && left > 0) {
      note_programmed(cx, ts);
      j.d1 = ts.take();
      --left;
    }
    if (leave_blank && stays_blank(cx, width)) {
      // No address set-up, no pulse: the verify pass still compares it.
      cx.media.report.not_pulsed += int64_t{1} << width;
    } else if (rom_write1(cx) != 0) {
      ++j.err_count;
      note_failed_address(cx, j.one_address << width);
    }
    if (j.err_count > 1 || (left > 0 && interrupted(cx))) {
      while (left-- > 0) ts.take();  // the rest of this call is not programmed
      return -1;
    }
  }
  return 0;
}

namespace {

// Writes the collected page once (positions lo..hi; the holes
// among them keep the part's bytes, as do the positions outside). 0, or -1
// when the board did not answer.
int page_write_once(Context& cx, TransferState& ts);

int page_flush(Context& cx, TransferState& ts) {
  const int result = page_write_once(cx, ts);
  if (result != 0) note_failed_address(cx, cx.job.one_address << cx.device.setup.width);
  return result;
}

int page_write_once(Context& cx, TransferState& ts) {
  RomPageState& pg = rom_page_state(ts);
  if (pg.base < 0) return 0;
  cx.job.one_address = pg.base + pg.lo;
  const int count = pg.hi - pg.lo + 1;
  pg.base = -1;
  if (count < 64) return page_write(cx, cx.job.one_address, pg.units.data() + pg.lo, count);
  // A whole page of data needs none of the part's old bytes.
  std::array<uint8_t, 64> page{};
  for (std::size_t i = 0; i < page.size(); ++i) {
    if (pg.units[i] < 0) return page_write(cx, cx.job.one_address, pg.units.data(), 64);
    page[i] = static_cast<uint8_t>(pg.units[i] & 0xFF);
  }
  return page_program(cx, cx.job.one_address, page.data());
}

void page_flush_on_stop(Context& cx) {
  TransferState& ts = run_state(cx);
  if (page_flush(cx, ts) != 0) ++cx.job.err_count;
}

}  // namespace

int16_t rom_page_wt(Context& cx, int16_t n) {
  TransferState& ts = run_state(cx);
  JobParams& j = cx.job;
  const int width = cx.device.setup.width;
  RomPageState& pg = rom_page_state(ts);
  ts.on_stop = page_flush_on_stop;
  // Asked to stop: what was taken is written, the rest is not.
  if (interrupted(cx) && page_flush(cx, ts) != 0) ++j.err_count;
  if (write_stopped(cx, ts, n)) return -1;
  // Each unit goes to the next device address; a page is written once, when
  // its last byte has come, when a unit of another page comes, or at the end
  // of the run.
  int32_t address = ts.wt_adrs >> width;
  for (int16_t left = n; left > 0; --left, ++address) {
    const int32_t base = address & ~0x3F;
    const int position = address & 0x3F;
    int result = 0;
    if (pg.base != base) {
      result = page_flush(cx, ts);
      pg.base = base;
      pg.units.fill(-1);
      pg.lo = position;
    }
    note_programmed(cx, ts);
    pg.units[static_cast<std::size_t>(position)] = ts.take();
    pg.hi = position;
    const bool flushed = result == 0 && position == 63;
    if (flushed) result = page_flush(cx, ts);
    if (result != 0) ++j.err_count;
    if (j.err_count > 1 || (flushed && left > 1 && interrupted(cx))) {
      pg.base = -1;
      while (--left > 0) ts.take();  // the rest of this call is not programmed
      return -1;
    }
  }
  if (ts.final_call && page_flush(cx, ts) != 0 && ++j.err_count > 1) return -1;
  return 0;
}

int16_t rom_vf(Context& cx, int16_t n) {
  TransferState& ts = run_state(cx);
  cx.media.report.verified = true;
  const int width = cx.device.setup.width;
  if (interrupted(cx)) {
    ts.taken(n);
    return -1;
  }
  int16_t left = n;
  while (left > 0) {
    int16_t lo = 0;
    int16_t hi = 0;
    if (read_word(cx, ts.wt_adrs >> width, lo, hi) != 0) {
      cx.job.err_count = 100;  // nothing was compared: the run stops, never "Verify ok"
      while (left-- > 0) ts.take();
      return -1;
    }
    if (width == 0 || (ts.wt_adrs & 1) == 0) {
      // verify_err reads the write address of the unit, so compare first.
      const int16_t u = ts.sink_q[ts.sink_head];
      if (u >= 0) note_compare(cx, ts.wt_adrs, u, lo);
      if (u >= 0 && u != (lo & 0xFF)) verify_err(cx, "Rom", u, lo & 0xFF);
      ts.take();
      --left;
    }
    if (width == 1) {
      if (left == 0) break;  // the next call reads this word again for its odd byte
      const int16_t u = ts.sink_q[ts.sink_head];
      if (u >= 0) note_compare(cx, ts.wt_adrs, u, hi);
      if (u >= 0 && u != (hi & 0xFF)) verify_err(cx, "Rom", u, hi & 0xFF);
      ts.take();
      --left;
    }
    if (cx.job.err_count > 1) return -1;
  }
  return 0;
}

int16_t rom_compare_rd(Context& cx, int16_t n) {
  TransferState& ts = run_state(cx);
  const int width = cx.device.setup.width;
  if (interrupted(cx)) {
    ts.taken(n);
    return -1;
  }
  for (int16_t left = n; left > 0; --left) {
    int16_t lo = 0;
    int16_t hi = 0;
    if (read_word(cx, ts.wt_adrs >> width, lo, hi) != 0) {
      ts.taken(left);
      return -1;
    }
    const int16_t u = ts.peek_sink(0);
    const int16_t part = (width == 1 && (ts.wt_adrs & 1) != 0) ? hi : lo;
    if (u >= 0)
      cx.media.compare.note(ts.wt_adrs, static_cast<uint8_t>(u), static_cast<uint8_t>(part & 0xFF));
    ts.take();
  }
  return 0;
}

int16_t rom_blank_ck(Context& cx, int16_t n) {
  TransferState& ts = run_state(cx);
  TransferReport& rep = cx.media.report;
  const int width = cx.device.setup.width;
  if (interrupted(cx)) {
    ts.taken(n);
    return -1;
  }
  int16_t left = n;
  while (left > 0) {
    int16_t lo = 0;
    int16_t hi = 0;
    if (read_word(cx, ts.wt_adrs >> width, lo, hi) != 0) {
      cx.job.err_count = 100;  // the board stopped answering: nothing is known
      ts.taken(left);
      return -1;
    }
    const int16_t part = (width == 1 && (ts.wt_adrs & 1) != 0) ? hi : lo;
    cx.media.blank.note(ts.wt_adrs, (part & 0xFF) == 0xFF);
    const int16_t u = ts.peek_sink(0);
    // A cell can only go from 1 to 0: the image needs a 1 the part has lost.
    // What the image wants that the part lacks is the difference.
    if (u >= 0)
      cx.media.compare.note(ts.wt_adrs, static_cast<uint8_t>(u),
                            static_cast<uint8_t>(u & part & 0xFF));
    if (u >= 0 && (u & ~part & 0xFF) != 0) {
      if (rep.not_blank == 0) rep.not_blank_first = ts.wt_adrs;
      ++rep.not_blank;
    }
    ts.take();
    --left;
  }
  return 0;
}

}  // namespace rw
