// Intel hex in spans: runs of data records decoded straight from the read
// file's buffer, and whole blocks encoded as records in the write file's.
#include "core/base/state/context.h"
#include "core/transfer/media/hex_words.h"
#include "core/transfer/media/intel_hex.h"
#include "core/transfer/media/span_media.h"
#include "core/transfer/media/text_line.h"
#include "core/transfer/transfer_state.h"

namespace rw {

int ihex_span_rd(Context& cx, int32_t at, int max, Span& span) {
  TransferState& ts = run_state(cx);
  MediaFile& f = cx.media.read_file;
  const uint8_t* const start = f.peek();
  const uint8_t* const end = start + f.buffered();
  const uint8_t* taken = start;  // after the last record taken
  int filled = 0;
  for (;;) {
    const uint8_t* q = next_record(taken, end, ':', f.text());
    // ":" LL AAAA TT, then the data and the checksum.
    if (q == nullptr || end - q < 9) break;
    uint8_t head[4];
    if (!hex_words::decode(q + 1, 4, head)) break;
    const int len = head[0];
    const int type = head[3];
    const uint8_t* body = q + 9;
    if (type == 0) {
      if (len == 0 || len > max - filled || end - body < 2 * len + 2) break;
      if (span.chunks + record_pieces(len) > Span::kChunks) break;
      const int64_t address = ((head[1] << 8) | head[2]) + int64_t{ts.ihex_rd_base};
      const int64_t s = address - cx.job.top_adrs;
      if (s != int64_t{at} + filled) break;
      uint8_t* d = span.scratch.data() + filled;
      uint8_t ck;
      if (!hex_words::decode(body, len, d) || !hex_words::decode(body + 2 * len, 1, &ck)) break;
      const unsigned sum = static_cast<unsigned>(len + head[1] + head[2]) +
                           hex_words::sum_bytes(d, len) + ck;
      if ((sum & 0xFF) != 0) break;
      end_record(span, filled, len);
    filled += len;
      // Where the unit reader would stand after this record (its checksum
      // messages about an address record name it).
      ts.src_adrs = static_cast<int32_t>(s);
      taken = body + 2 * len + 2;
    } else if ((type == 2 || type == 4) && len == 2) {
      uint8_t v[3];
      if (end - body < 6 || !hex_words::decode(body, 3, v)) break;
      if (((2 + head[1] + head[2] + type + v[0] + v[1] + v[2]) & 0xFF) != 0) break;
      const int32_t value = (v[0] << 8) | v[1];
      if (type == 2) {
        ts.ihex_rd_seg = value;
      } else {
        ts.ihex_rd_upper = value;
      }
      ts.ihex_rd_base = static_cast<int32_t>(static_cast<uint32_t>(ts.ihex_rd_seg) * 16u +
                                             static_cast<uint32_t>(ts.ihex_rd_upper) * 0x10000u);
      taken = body + 6;
    } else {
      break;  // the end record, or one the unit reader must judge
    }
  }
  f.advance(static_cast<std::size_t>(taken - start));
  span.data = span.scratch.data();
  return filled;
}

int ihex_span_wt(Context& cx, const uint8_t* p, int n) {
  TransferState& ts = run_state(cx);
  MediaFile& f = cx.media.write_file;
  const int block = ts.block_size;
  int done = 0;
  while (done < n) {
    int32_t offset = ts.wt_adrs - ts.ihex_wt_base;
    if (offset < 0 || offset + block > 0x10000 || ts.first_record) {
      // A new 64 KiB window: its address records, as the unit writer gives them.
      switch (cx.job.ihex_ext_type) {
        case 2:
          ts.ihex_wt_seg = (ts.wt_adrs >> 4) & 0xF000;
          offset = ts.wt_adrs & 0xFFFF;
          ihex_adrs_rec(cx, 2, ts.ihex_wt_seg);
          break;
        case 4:
          ts.ihex_wt_upper = (ts.wt_adrs >> 16) & 0xFFFF;
          offset = ts.wt_adrs & 0xFFFF;
          ihex_adrs_rec(cx, 2, ts.ihex_wt_seg);
          ihex_adrs_rec(cx, 4, ts.ihex_wt_upper);
          break;
        default:
          if (!ts.first_record) return done;  // the type error is the unit writer's
          break;
      }
      if (offset + block > 0x10000) return done;  // a record cut in two: the unit writer's
      ts.ihex_wt_base = static_cast<int32_t>(static_cast<uint32_t>(ts.ihex_wt_seg) * 16u +
                                             static_cast<uint32_t>(ts.ihex_wt_upper) * 0x10000u);
      ts.first_record = false;
    }
    // ":" LL AAAA "00" data CC CR LF.
    char* line = reinterpret_cast<char*>(f.reserve(16 + 2 * static_cast<std::size_t>(block)));
    if (line == nullptr) return done;  // the unit writer reports it
    const unsigned oh = (static_cast<unsigned>(offset) >> 8) & 0xFF;
    const unsigned ol = static_cast<unsigned>(offset) & 0xFF;
    char* c = line;
    *c++ = ':';
    c = hex_table::put_byte(c, static_cast<unsigned>(block) & 0xFF);
    c = hex_table::put_byte(c, oh);
    c = hex_table::put_byte(c, ol);
    *c++ = '0';
    *c++ = '0';
    const uint8_t* bytes = p + done;
    c = hex_words::encode(bytes, block, c);
    const unsigned sum = static_cast<unsigned>(block) + oh + ol + hex_words::sum_bytes(bytes, block);
    c = hex_table::put_byte(c, (0x100u - (sum & 0xFF)) & 0xFF);
    if (f.text()) *c++ = '\r';
    *c++ = '\n';
    f.commit(static_cast<std::size_t>(c - line));
    done += block;
    ts.wt_adrs += block;
  }
  return done;
}

}  // namespace rw
