/*
 * Reads and writes Intel hex records and recognises them in the head of a file. On the way in,
 * address records set a base that is added to the 16-bit offsets of the data records; data goes
 * straight into the ring where it can, otherwise through the record kept in the read state, which
 * later calls finish before more is read. On the way out, each call turns units from the ring into
 * at most one data record, opening a new 64 KiB window when the write address leaves the current
 * one. The read and write state last from call to call, so both directions depend on the calls
 * coming in order.
 */
#include "core/transfer/media/formats/intel_hex.h"

#include <cstring>

#include "core/base/services/console.h"
#include "core/base/services/interrupt.h"
#include "core/base/text/hex_text.h"
#include "core/base/text/strf.h"
#include "core/transfer/media/head_lines.h"
#include "core/transfer/media/hex_digits.h"
#include "core/transfer/media/record_lines.h"
#include "core/transfer/media/text_record.h"
#include "core/transfer/media_messages.h"
#include "core/transfer/transfer_state.h"

namespace rw {

namespace {

ReadStatus read_failure(Context& cx) {
  // A request to stop ends a read that waits on a pipe (EINTR): no read
  // error, the engine stops the run.
  if (interrupted(cx)) return ReadStatus::more;
  post(cx, "File read error", Tone::alert);
  note_file_line(cx, cx.media.read_file);
  return ReadStatus::read_error;
}

ReadStatus end_record_missing(Context& cx) {
  const ReadStatus r = read_failure(cx);
  note_missing_end_record(cx, cx.media.read_file, "its end record", ":00000001FF");
  return r;
}

ReadStatus checksum_failure(Context& cx, const char* which, int32_t address, int sum, int ends) {
  post(cx, which, Tone::alert);
  post(cx, {"Check sum error  ", "Check sum error"}, Tone::alert);
  post(cx, {strf("Address = %s ", lx(address).c_str()), strf("Address = %s", lx(address).c_str())},
       Tone::alert);
  post(cx, strf("sum = %3x ends = %2x", static_cast<unsigned>(sum), static_cast<unsigned>(ends)),
       Tone::alert);
  note_file_line(cx, cx.media.read_file);
  return ReadStatus::checksum_error;
}

// Callers pass the length themselves, 2 or 1 by the same text() flag, so the two must change
// together.
const char* line_end(const MediaFile& f) { return f.text() ? "\r\n" : "\n"; }

// Whether one of the head's first lines is an Intel hex record; in types,
// whether a line of the head begins with a record of type 02 (bit 2) or 04
// (bit 4).
bool ihex_head(std::string_view head, unsigned& types) {
  types = 0;
  HeadLines lines(head);
  std::string_view line;
  bool record = false;
  int type = -1;
  while (!record && lines.next(line)) record = ihex_record_line(line, type);
  if (!record) return false;
  // The type digits stand at offsets 7 and 8 from the colon, so nine characters must be there:
  // ":02000004" sets bit 4, giving types = 10h.
  for (std::size_t p = 0; p + 9 <= head.size(); ++p) {
    // Only a colon at the start of a line counts; one in the middle of a line is no record.
    if (head[p] != ':' || (p > 0 && head[p - 1] != '\n')) continue;
    int high = -1;
    if (hctoi(head[p + 7], high) != 0 || high != 0) continue;
    int t = -1;
    hctoi(head[p + 8], t);
    if (t == 2 || t == 4) types |= 1u << t;
  }
  return true;
}

}  // namespace

ReadStatus ihex_rd(Context& cx) {
  TransferState& ts = run_state(cx);
  IhexReadState& st = ihex_read_state(ts);
  // What is left of a record already read goes out first, since the slow path below reuses the
  // same buffer.
  if (record_pending(st.record)) {
    deliver_record(cx, ts, st.record);
    return ReadStatus::more;
  }
  MediaFile& f = cx.media.read_file;
  for (;;) {
    const int c = next_record_mark(cx, f, ':');
    if (c == kStopRequested) return ReadStatus::more;  // the engine stops the run
    if (c == MediaFile::kEnd) return end_record_missing(cx);
    if (c < 0) return read_failure(cx);
    // Nothing is read after the first byte that fails: the message names its line.
    int len = fhtob(f);
    int hi = len < 0 ? len : fhtob(f);
    int lo = hi < 0 ? hi : fhtob(f);
    int type = (len < 0 || lo < 0) ? -1 : fhtob(f);
    if (len < 0 || hi < 0 || lo < 0 || type < 0) return read_failure(cx);
    // The sum covers every byte after the colon; with the checksum byte added, its low eight bits
    // must be 0.
    int sum = len + hi + lo + type;
    int64_t address = ((hi << 8) | lo) + st.base;
    if (type > 5) {
      post(cx, {"Intel hex read error", LineEnd::newline}, Tone::alert);
      note_unknown_record(cx, f, strf("%02X", static_cast<unsigned>(type)));
      return ReadStatus::skipped;
    }
    if (type == 1) {
      ts.end_of_data = true;
      return ReadStatus::end;
    }
    // Start address records hold no data: the search for the next colon passes over what is left
    // of them.
    if (type == 3 || type == 5) continue;
    if (type == 2 || type == 4) {
      int vh = fhtob(f);
      int vl = vh < 0 ? vh : fhtob(f);
      int ck = vl < 0 ? vl : fhtob(f);
      if (vh < 0 || vl < 0 || ck < 0) return read_failure(cx);
      sum += vh + vl;
      int32_t value = (vh << 8) | vl;
      if (type == 2) {
        st.seg = value;
      } else {
        st.upper = value;
      }
      // Both parts stay in force and are added: segment 1000h with upper address 0001h gives
      // 10000h + 10000h = 20000h.
      st.base = int64_t{st.seg} * 16 + int64_t{st.upper} * 0x10000;
      // For example ":020000040001F9": 02 + 04 + 01 = 07h, and 07h + F9h = 100h, whose low byte is
      // 0.
      if (((sum + ck) & 0xFF) != 0) {
        if (type == 2) return checksum_failure(cx, "case 11", ts.src_adrs, sum & 0xFF, ck);
        return checksum_failure(cx, "case 14", ts.src_adrs, (sum + ck) & 0xFF, ck);
      }
      continue;
    }
    // A data record: parse it whole, then deliver it.
    int ck = 0;
    bool bad = false;
    if (decode_into_ring(cx, ts, f, address, len, sum, ck, bad)) {
      if (bad) return read_failure(cx);
      if (((sum + ck) & 0xFF) != 0)
        return checksum_failure(cx, "case 8", ts.src_adrs, sum & 0xFF, ck);
      // The units decoded into the ring are accepted only after the digits and the checksum have
      // passed.
      accept_decoded(ts, len);
      return ReadStatus::more;
    }
    TextRecord& r = st.record;
    if (fhtob_n(f, r.data.data(), len, sum) < 0) return read_failure(cx);
    ck = fhtob(f);
    if (ck < 0) return read_failure(cx);
    if (((sum + ck) & 0xFF) != 0) {
      return checksum_failure(cx, "case 8", failed_record_address(cx, ts, address, len), sum & 0xFF,
                              ck);
    }
    // Set only once the checksum holds; until then the fields still describe the previous record,
    // which was delivered in full.
    r.len = len;
    r.next = 0;
    r.address = address;
    deliver_record(cx, ts, r);
    return ReadStatus::more;
  }
}

// Sets the segment or upper address and the offset, but leaves base and first_record to the
// caller, which must update both before it uses the window.
bool ihex_open_window(Context& cx, int32_t& offset) {
  TransferState& ts = run_state(cx);
  IhexWriteState& st = ihex_write_state(ts);
  switch (cx.job.ihex_ext_type) {
    case 2:
      // The segment is rounded down to a 64 KiB boundary: address 12345h gives segment 1000h and
      // offset 2345h.
      st.seg = (ts.wt_adrs >> 4) & 0xF000;
      offset = ts.wt_adrs & 0xFFFF;
      ihex_adrs_rec(cx, 2, st.seg);
      return true;
    case 4:
      st.upper = (ts.wt_adrs >> 16) & 0xFFFF;
      offset = ts.wt_adrs & 0xFFFF;
      if (cx.job.write_records == FileRecords::linear_past_64k) {
        // No address record while the data stays in the first 64 KiB (the
        // file is plain Intel hex then); from the first window past it one
        // type 04 record per window.
        if (st.upper != 0 || st.linear_written) {
          ihex_adrs_rec(cx, 4, st.upper);
          st.linear_written = true;
        }
        return true;
      }
      // The segment is still 0 here, as only the type 02 variant sets it. A reader that adds both
      // parts, as ihex_rd does, thus gets the upper address alone.
      ihex_adrs_rec(cx, 2, st.seg);
      ihex_adrs_rec(cx, 4, st.upper);
      return true;
    default:
      return ts.first_record;  // the first record opens the only window
  }
}

int ihex_adrs_rec(Context& cx, int type, int32_t value) {
  MediaFile& f = cx.media.write_file;
  int hi = (value >> 8) & 0xFF;
  int lo = value & 0xFF;
  char line[20];
  char* p = line;
  std::memcpy(p, ":020000", 7);
  p += 7;
  p = hex_table::put_byte(p, static_cast<unsigned>(type));
  p = hex_table::put_byte(p, static_cast<unsigned>(hi));
  p = hex_table::put_byte(p, static_cast<unsigned>(lo));
  // Two's complement of the sum: type 04 with value 0001h gives 100h - 07h = F9h.
  p = hex_table::put_byte(p, static_cast<unsigned>((0x100 - (2 + type + hi + lo)) & 0xFF));
  if (!f.write(line, static_cast<std::size_t>(p - line)) ||
      !f.write(line_end(f), f.text() ? 2 : 1)) {
    cx.console->write("File write error (itofh) \n");
  }
  return 0;
}

int16_t ihex_wt(Context& cx, int16_t n) {
  TransferState& ts = run_state(cx);
  IhexWriteState& st = ihex_write_state(ts);
  MediaFile& f = cx.media.write_file;
  int16_t result = 0;
  if (n > 0) {
    int32_t offset = ts.wt_adrs - st.base;
    // A record that would cross the window's end also counts as a new window, even though its
    // first byte still lies in the old one.
    bool new_window = offset < 0 || offset + n > 0x10000 || ts.first_record;
    if (new_window) {
      if (!ihex_open_window(cx, offset)) {
        post(cx, "Intel hex type error", Tone::alert);
        // The units leave the ring although none is written.
        for (int16_t i = 0; i < n; ++i) ts.take();
        cx.job.err_count = 100;
        return -1;
      }
      // With offset FFF8h and 16 units, 8 are written now; the result 1 asks for another call,
      // which starts the rest in the next window.
      if (offset + n > 0x10000) {
        n = static_cast<int16_t>(0x10000 - offset);
        result = 1;
      }
      // Unsigned arithmetic, because an upper address of 8000h or more does not fit a signed
      // 32-bit product.
      st.base = static_cast<int32_t>(static_cast<uint32_t>(st.seg) * 16u +
                                     static_cast<uint32_t>(st.upper) * 0x10000u);
      ts.first_record = false;
    }
    // ":" LL AAAA "00" data CC CR LF, built in place in the file's buffer.
    char* line = reinterpret_cast<char*>(f.reserve(16 + 2 * static_cast<std::size_t>(n)));
    if (line == nullptr) {
      ts.take();  // the unit of the failed byte
      return file_write_failure(cx, ts);
    }
    char* p = line;
    *p++ = ':';
    unsigned oh = (static_cast<unsigned>(offset) >> 8) & 0xFF;
    unsigned ol = static_cast<unsigned>(offset) & 0xFF;
    p = hex_table::put_byte(p, static_cast<unsigned>(n) & 0xFF);
    p = hex_table::put_byte(p, oh);
    p = hex_table::put_byte(p, ol);
    *p++ = '0';
    *p++ = '0';
    unsigned sum = static_cast<unsigned>(n) + oh + ol;
    uint8_t bytes[kRingSize];
    ts.take_bytes(bytes, n);  // a hole is written as FFh
    p = hex_table::put_bytes(p, bytes, n, sum);
    // The outer mask matters when the low byte of the sum is 0: 100h must become 00h, not a third
    // digit.
    p = hex_table::put_byte(p, (0x100u - (sum & 0xFF)) & 0xFF);
    if (f.text()) *p++ = '\r';
    *p++ = '\n';
    f.commit(static_cast<std::size_t>(p - line));
  }
  // After a cut record more units are to come, so the end record waits for the call that writes
  // the last of them. With n = 0 a final call writes the end record alone.
  if (ts.final_call && result != 1) {
    static constexpr char kEnd[] = ":00000001FF";
    if (!f.write(kEnd, sizeof kEnd - 1) || !f.write(line_end(f), f.text() ? 2 : 1) || !f.flush()) {
      return file_write_failure(cx, ts);
    }
  }
  return result;
}

int ihex_sniff(std::string_view head) {
  unsigned types = 0;
  return ihex_head(head, types) ? 2 : 0;
}

int ihex_seg_sniff(std::string_view head) {
  unsigned types = 0;
  // ihex_head fills types, so it has to stand left of the && that tests the bit.
  return ihex_head(head, types) && (types & (1u << 2)) != 0 ? 3 : 0;
}

int ihex32_sniff(std::string_view head) {
  unsigned types = 0;
  return ihex_head(head, types) && (types & (1u << 4)) != 0 ? 4 : 0;
}

}  // namespace rw
