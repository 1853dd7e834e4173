// Intel hex in spans: runs of data records decoded straight from the read
// file's buffer, and whole blocks encoded as records in the write file's.
#include <algorithm>
#include <cstring>

#include "core/base/state/context.h"
#include "core/transfer/media/formats/intel_hex.h"
#include "core/transfer/media/hex_words.h"
#include "core/transfer/media/record_runs.h"
#include "core/transfer/media/span_media.h"
#include "core/transfer/media/text_line.h"
#include "core/transfer/transfer_state.h"

namespace rw {

namespace {

// ":" "10" AAAA "00", 16 data bytes, the checksum: all bytes sum to 0.
using UsualRecord = record_runs::Layout<1, 2, 4, record_runs::kData, 0>;

template <HexPath kPath>
int read_records(Context& cx, int32_t at, int max, Span& span) {
  TransferState& ts = run_state(cx);
  IhexReadState& st = ihex_read_state(ts);
  // The rest of a long record goes on through the unit reader.
  if (record_pending(st.record)) return 0;
  MediaFile& f = cx.media.read_file;
  const uint8_t* const start = f.peek();
  const uint8_t* const end = start + f.buffered();
  const bool text = f.text();
  // Kept in locals while the bytes are decoded (stores through byte
  // pointers would make the compiler load them again).
  uint8_t* const out = span.scratch.data();
  int32_t seg = st.seg;
  int32_t upper = st.upper;
  int64_t base = st.base;
  int64_t want = int64_t{at} + cx.job.top_adrs;  // the address the run continues at
  int32_t src = ts.src_adrs;
  int chunks = span.chunks;
  const uint8_t* taken = start;  // after the last record taken
  int filled = 0;
  for (;;) {
    const uint8_t* q = next_record(taken, end, ':', text);
    // ":" LL AAAA TT, then the data and the checksum.
    if (q == nullptr || end - q < 9) break;
    // A run of the usual records, several checked in a few compares each.
    const int64_t run_offset = want - base;
    if (kPath != HexPath::scalar && run_offset >= 0 && run_offset < 0x10000) {
      constexpr int kData = record_runs::kData;
      const int n =
          static_cast<int>(std::min<int64_t>({(max - filled) / kData, Span::kChunks - chunks,
                                              (0x10000 - run_offset + kData - 1) / kData}));
      const record_runs::Run run = record_runs::take_run<kPath, UsualRecord>(
          q, end, text, n, static_cast<uint32_t>(run_offset), out + filled,
          span.ends.data() + chunks, filled);
      if (run.records > 0) {
        src = at + filled + kData * (run.records - 1);
        filled += kData * run.records;
        chunks += run.records;
        want += kData * run.records;
        taken = run.after;
        continue;
      }
    }
    // A short data record (the usual 16 bytes) decoded in one go (the
    // scalar path keeps to the tables, a byte at a time).
    if (kPath != HexPath::scalar && end - q > hex_words::kHeadDigits) {
      const hex_words::Head h = hex_words::decode_head<kPath>(q + 1);
      const uint64_t head = h.first8();
      const int len = head & 0xFF;
      const int bytes = len + 5;  // LL AAAA TT, the data, the checksum
      if (((head >> 24) & 0xFF) == 0 && len > 0 && bytes <= hex_words::kHeadBytes) {
        if (!h.digits_ok(bytes) || len > max - filled || chunks + 1 > Span::kChunks) break;
        const int32_t offset = static_cast<int32_t>(((head & 0xFF00) | ((head >> 16) & 0xFF)));
        if (offset + base != want || (h.sum(bytes) & 0xFF) != 0) break;
        const hex_words::Word16 data = h.bytes_from<4>();
        uint8_t* d = out + filled;
        if (len == 16) {
          hex_words::store16(d, data);
        } else {
          std::memcpy(d, &data, static_cast<std::size_t>(len));
        }
        src = at + filled;
        filled += len;
        span.ends[static_cast<std::size_t>(chunks++)] = filled;
        want += len;
        taken = q + 1 + 2 * bytes;
        continue;
      }
    }
    // The header's digits (with the first data digits after them) as one word.
    uint8_t head[8];
    if (!(end - q >= 17 ? hex_words::decode8<kPath>(q + 1, head)
                        : hex_words::decode<kPath>(q + 1, 4, head))) {
      // A data digit after the header may be what is not a digit.
      if (!hex_words::decode<kPath>(q + 1, 4, head)) break;
    }
    const int len = head[0];
    const int type = head[3];
    const uint8_t* body = q + 9;
    if (type == 0) {
      if (len == 0 || len > max - filled || end - body < 2 * len + 2) break;
      if (chunks + record_pieces(len) > Span::kChunks) break;
      if (((head[1] << 8) | head[2]) + base != want) break;
      uint8_t* d = out + filled;
      uint8_t ck;
      unsigned sum = static_cast<unsigned>(len + head[1] + head[2]);
      if (!hex_words::decode_data<kPath>(body, len, d, sum)) break;
      if (!hex_words::decode<kPath>(body + 2 * len, 1, &ck)) break;
      sum += ck;
      if ((sum & 0xFF) != 0) break;
      for (int e = kRecordPiece; e < len; e += kRecordPiece)
        span.ends[static_cast<std::size_t>(chunks++)] = filled + e;
      // Where the unit reader would stand after this record (its checksum
      // messages about an address record name it).
      src = at + filled;
      filled += len;
      span.ends[static_cast<std::size_t>(chunks++)] = filled;
      want += len;
      taken = body + 2 * len + 2;
    } else if ((type == 2 || type == 4) && len == 2) {
      uint8_t v[3];
      if (end - body < 6 || !hex_words::decode<kPath>(body, 3, v)) break;
      if (((2 + head[1] + head[2] + type + v[0] + v[1] + v[2]) & 0xFF) != 0) break;
      const int32_t value = (v[0] << 8) | v[1];
      if (type == 2) {
        seg = value;
      } else {
        upper = value;
      }
      // As the unit reader has it: up to FFFF0h + FFFF0000h, never wrapped.
      base = int64_t{seg} * 16 + int64_t{upper} * 0x10000;
      taken = body + 6;
    } else {
      break;  // the end record, or one the unit reader must judge
    }
  }
  st.seg = seg;
  st.upper = upper;
  st.base = base;
  ts.src_adrs = src;
  span.chunks = chunks;
  f.advance(static_cast<std::size_t>(taken - start));
  span.data = out;
  return filled;
}

// The data records of one batch and where it stops.
struct RecordRun {
  const uint8_t* p;
  int& done;
  int n;
  int32_t& wt;
  int32_t base;
  std::size_t room;
  std::size_t ask;
  bool text;
  int64_t window_end;
};

// Writes records at c while the batch lasts; the end of the last. kBlock:
// the block size when it is known at compile time (the usual 16), else 0.
template <HexPath kPath, int kBlock>
char* put_records(RecordRun& r, char* c, int block_size) {
  const int block = kBlock > 0 ? kBlock : block_size;
  int done = r.done;
  int32_t wt = r.wt;
  // ":" LL AAAA "00" data CC (CR) LF; and the records the window still holds
  // after the first (its end is at least a block past wt).
  const std::size_t len = 12 + 2 * static_cast<std::size_t>(block) + (r.text ? 1 : 0);
  const int64_t in_window = std::max<int64_t>(0, (r.window_end - wt - block) / block) + 1;
  const int records = static_cast<int>(
      std::min<int64_t>(batch_records(done, r.n, block, r.room, r.ask, len), in_window));
  for (int k = 0; k < records; ++k) {
    const unsigned off = static_cast<unsigned>(wt - r.base);
    const unsigned oh = (off >> 8) & 0xFF;
    const unsigned ol = off & 0xFF;
    *c++ = ':';
    c = hex_table::put_byte(c, static_cast<unsigned>(block) & 0xFF);
    c = hex_table::put_byte(c, oh);
    c = hex_table::put_byte(c, ol);
    *c++ = '0';
    *c++ = '0';
    const uint8_t* bytes = r.p + done;
    c = hex_words::encode<kPath>(bytes, block, c);
    const unsigned sum =
        static_cast<unsigned>(block) + oh + ol + hex_words::sum_bytes(bytes, block);
    c = hex_table::put_byte(c, (0x100u - (sum & 0xFF)) & 0xFF);
    if (r.text) *c++ = '\r';
    *c++ = '\n';
    done += block;
    wt += block;
  }
  r.done = done;
  r.wt = wt;
  return c;
}

// Records of the block size at c (the usual 16 known at compile time).
template <HexPath kPath>
char* put_batch(RecordRun& r, char* c, int block) {
  return block == 16 ? put_records<kPath, 16>(r, c, block) : put_records<kPath, 0>(r, c, block);
}

ROMW_AVX2_ENTRY int read_records_avx2(Context& cx, int32_t at, int max, Span& span) {
  return read_records<HexPath::avx2>(cx, at, max, span);
}

ROMW_AVX2_ENTRY char* put_batch_avx2(RecordRun& r, char* c, int block) {
  return put_batch<HexPath::avx2>(r, c, block);
}

char* put_batch_on(HexPath path, RecordRun& r, char* c, int block) {
  switch (path) {
    case HexPath::scalar:
      return put_batch<HexPath::scalar>(r, c, block);
    case HexPath::sse2:
      break;
    case HexPath::avx2:
      return put_batch_avx2(r, c, block);
  }
  return put_batch<HexPath::sse2>(r, c, block);
}

}  // namespace

int ihex_span_rd(Context& cx, int32_t at, int max, Span& span) {
  switch (cx.media.hex_path) {
    case HexPath::scalar:
      return read_records<HexPath::scalar>(cx, at, max, span);
    case HexPath::sse2:
      break;
    case HexPath::avx2:
      return read_records_avx2(cx, at, max, span);
  }
  return read_records<HexPath::sse2>(cx, at, max, span);
}

int ihex_span_wt(Context& cx, const uint8_t* p, int n) {
  TransferState& ts = run_state(cx);
  IhexWriteState& st = ihex_write_state(ts);
  MediaFile& f = cx.media.write_file;
  const int block = ts.block_size;
  int done = 0;
  while (done < n) {
    int32_t offset = ts.wt_adrs - st.base;
    if (offset < 0 || offset + block > 0x10000 || ts.first_record) {
      // A new 64 KiB window: its address records, as the unit writer gives them.
      if (!ihex_open_window(cx, offset)) return done;  // the type error is the unit writer's
      if (offset + block > 0x10000) return done;       // a record cut in two: the unit writer's
      st.base = static_cast<int32_t>(static_cast<uint32_t>(st.seg) * 16u +
                                     static_cast<uint32_t>(st.upper) * 0x10000u);
      ts.first_record = false;
    }
    // ":" LL AAAA "00" data CC CR LF, as many records as the unit writer
    // would put in the buffer before it hands it on, within the window.
    const std::size_t ask = 16 + 2 * static_cast<std::size_t>(block);
    char* const line = reinterpret_cast<char*>(f.reserve(ask));
    if (line == nullptr) return done;  // the unit writer reports it
    const std::size_t room = f.capacity() - f.buffered_out();
    const bool text = f.text();
    const int64_t window_end = int64_t{st.base} + 0x10000;
    int32_t wt = ts.wt_adrs;
    RecordRun run{p, done, n, wt, st.base, room, ask, text, window_end};
    char* c = put_batch_on(cx.media.hex_path, run, line, block);
    ts.wt_adrs = wt;
    f.commit(static_cast<std::size_t>(c - line));
  }
  return done;
}

}  // namespace rw
