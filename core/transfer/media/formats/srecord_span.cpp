// S-records in spans: runs of S1/S2/S3 data records decoded straight from the
// read file's buffer, and whole blocks encoded as S3 records in the write
// file's.
#include <algorithm>
#include <cstring>

#include "core/base/state/context.h"
#include "core/transfer/media/formats/srecord.h"
#include "core/transfer/media/hex_words.h"
#include "core/transfer/media/record_runs.h"
#include "core/transfer/media/span_media.h"
#include "core/transfer/media/text_line.h"
#include "core/transfer/transfer_state.h"

namespace rw {

namespace {

// "S" type, the count (the address, 16 data bytes and the checksum), the
// address, the data, the checksum: all bytes sum to FFh.
template <int kWidth>
using UsualRecord =
    record_runs::Layout<2, kWidth, 1 + kWidth, kWidth + record_runs::kData + 1, 0xFF>;

// A run of the usual records of address width kWidth from q at address a
// (counted from 0, not from top_adrs).
template <HexPath kPath, int kWidth>
record_runs::Run take_usual(const uint8_t* q, const uint8_t* end, bool text, int n, int64_t a,
                            Span& span, int filled) {
  constexpr int kData = record_runs::kData;
  constexpr int64_t kLimit = int64_t{1} << (8 * kWidth);
  if (a < 0 || a >= kLimit) return {};
  n = static_cast<int>(std::min<int64_t>(n, (kLimit - a + kData - 1) / kData));
  return record_runs::take_run<kPath, UsualRecord<kWidth>>(
      q, end, text, n, static_cast<uint32_t>(a), span.scratch.data() + filled,
      span.ends.data() + span.chunks, filled);
}

template <HexPath kPath>
int read_records(Context& cx, int32_t at, int max, Span& span) {
  // The rest of a long record goes on through the unit reader.
  if (record_pending(srec_read_state(run_state(cx)).record)) return 0;
  MediaFile& f = cx.media.read_file;
  const uint8_t* const start = f.peek();
  const uint8_t* const end = start + f.buffered();
  const uint8_t* taken = start;  // after the last record taken
  int filled = 0;
  for (;;) {
    const uint8_t* q = next_record(taken, end, 'S', f.text());
    // "S" type count address data checksum; data records only.
    if (q == nullptr || end - q < 4 || q[1] < '1' || q[1] > '3') break;
    const int width = q[1] - '0' + 1;
    // A run of the usual records, several checked in a few compares each.
    if (kPath != HexPath::scalar) {
      constexpr int kData = record_runs::kData;
      const int n = std::min((max - filled) / kData, Span::kChunks - span.chunks);
      const int64_t a = int64_t{at} + filled + cx.job.top_adrs;
      const bool text = f.text();
      const record_runs::Run run =
          width == 2   ? take_usual<kPath, 2>(q, end, text, n, a, span, filled)
          : width == 3 ? take_usual<kPath, 3>(q, end, text, n, a, span, filled)
                       : take_usual<kPath, 4>(q, end, text, n, a, span, filled);
      if (run.records > 0) {
        filled += kData * run.records;
        span.chunks += run.records;
        taken = run.after;
        continue;
      }
    }
    // A short data record (the usual 16 bytes) decoded in one go (the
    // scalar path keeps to the tables, a byte at a time).
    if (kPath != HexPath::scalar && end - q > 2 + hex_words::kHeadDigits) {
      const hex_words::Head h = hex_words::decode_head<kPath>(q + 2);
      const uint64_t head = h.first8();
      const int count = head & 0xFF;
      const int len = count - width - 1;
      const int bytes = count + 1;  // the count, the address, the data, the checksum
      if (len > 0 && bytes <= hex_words::kHeadBytes) {
        if (!h.digits_ok(bytes) || len > max - filled || span.chunks + 1 > Span::kChunks) break;
        // The address's bytes, most significant first, after the count.
        const uint32_t address =
            __builtin_bswap32(static_cast<uint32_t>(head >> 8)) >> (32 - 8 * width);
        if (int64_t{address} - cx.job.top_adrs != int64_t{at} + filled) break;
        // The checksum is the complement of the sum of the bytes before it.
        if ((h.sum(bytes) & 0xFF) != 0xFF) break;
        const hex_words::Word16 data = width == 2   ? h.bytes_from<3>()
                                       : width == 3 ? h.bytes_from<4>()
                                                    : h.bytes_from<5>();
        uint8_t* d = span.scratch.data() + filled;
        if (len == 16) {
          hex_words::store16(d, data);
        } else {
          std::memcpy(d, &data, static_cast<std::size_t>(len));
        }
        span.end_chunk(filled + len);
        filled += len;
        taken = q + 2 + 2 * bytes;
        continue;
      }
    }
    uint8_t head[5];
    if (end - q < 4 + 2 * width || !hex_words::decode<kPath>(q + 2, 1 + width, head)) break;
    const int count = head[0];
    const int len = count - width - 1;
    const uint8_t* body = q + 4 + 2 * width;
    if (len <= 0 || len > max - filled || end - body < 2 * len + 2) break;
    if (span.chunks + record_pieces(len) > Span::kChunks) break;
    uint32_t address = 0;
    unsigned sum = static_cast<unsigned>(count);
    for (int i = 1; i <= width; ++i) {
      address = (address << 8) | head[i];
      sum += head[i];
    }
    if (int64_t{address} - cx.job.top_adrs != int64_t{at} + filled) break;
    uint8_t* d = span.scratch.data() + filled;
    uint8_t ck;
    if (!hex_words::decode_data<kPath>(body, len, d, sum)) break;
    if (!hex_words::decode<kPath>(body + 2 * len, 1, &ck)) break;
    if (ck != ((sum ^ 0xFF) & 0xFF)) break;
    end_record(span, filled, len);
    filled += len;
    taken = body + 2 * len + 2;
  }
  f.advance(static_cast<std::size_t>(taken - start));
  span.data = span.scratch.data();
  return filled;
}

// The S3 records of one batch and where it stops.
struct SrecRun {
  const uint8_t* p;
  int& done;
  int n;
  uint32_t& address;
  std::size_t room;
  std::size_t ask;
  bool text;
  int width;  // address bytes of the records
};

// Writes records at c while the batch lasts; the end of the last. kBlock:
// the block size when it is known at compile time (the usual 16), else 0.
template <HexPath kPath, int kBlock>
char* put_records(SrecRun& r, char* c, int block_size) {
  const int w = r.width;
  const int block = kBlock > 0 ? kBlock : block_size;
  const unsigned count = static_cast<unsigned>(block) + w + 1;
  int done = r.done;
  uint32_t a = r.address;
  // "S" type, the count's digits, those of the address, data and checksum
  // (count bytes), (CR) LF.
  const std::size_t len = 4 + 2 * static_cast<std::size_t>(count) + (r.text ? 1 : 0) + 1;
  const int records = batch_records(done, r.n, block, r.room, r.ask, len);
  // "S" type, the count and the address's digits but its lowest byte's, as
  // the last record had them (they change once in 256 addresses), and the
  // sum of those bytes.
  char head[16] = {};
  unsigned head_sum = 0;
  uint32_t head_of = ~(a >> 8);
  for (int k = 0; k < records; ++k) {
    if ((a >> 8) != head_of) {
      head_of = a >> 8;
      head[0] = 'S';
      head[1] = static_cast<char>('0' + w - 1);
      // The count, then the address's w bytes, most significant first: all
      // five bytes' digits through the table (those past the address are
      // written over by the data).
      const uint64_t header = (count & 0xFF) | uint64_t{__builtin_bswap32(a) >> (32 - 8 * w)} << 8;
      for (int i = 0; i < 5; ++i) hex_table::put_byte(head + 2 + 2 * i, (header >> (8 * i)) & 0xFF);
      head_sum = hex_words::word_sum(header) - (a & 0xFF);
    }
    // All 16 characters: those after the lowest byte's digits are written
    // over by them and by the data.
    std::memcpy(c, head, sizeof head);
    c = hex_table::put_byte(c + 2 * w + 2, a & 0xFF);
    unsigned sum = head_sum + (a & 0xFF);
    const uint8_t* bytes = r.p + done;
    c = hex_words::encode<kPath>(bytes, block, c);
    sum += hex_words::sum_bytes(bytes, block);
    c = hex_table::put_byte(c, (sum ^ 0xFF) & 0xFF);
    if (r.text) *c++ = '\r';
    *c++ = '\n';
    done += block;
    a += static_cast<uint32_t>(block);
  }
  r.done = done;
  r.address = a;
  return c;
}

// Records of the block size at c (the usual 16 known at compile time).
template <HexPath kPath>
char* put_batch(SrecRun& r, char* c, int block) {
  return block == 16 ? put_records<kPath, 16>(r, c, block) : put_records<kPath, 0>(r, c, block);
}

ROMW_AVX2_ENTRY int read_records_avx2(Context& cx, int32_t at, int max, Span& span) {
  return read_records<HexPath::avx2>(cx, at, max, span);
}

ROMW_AVX2_ENTRY char* put_batch_avx2(SrecRun& r, char* c, int block) {
  return put_batch<HexPath::avx2>(r, c, block);
}

char* put_batch_on(HexPath path, SrecRun& r, char* c, int block) {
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

int sfmt_span_rd(Context& cx, int32_t at, int max, Span& span) {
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

int sfmt_span_wt(Context& cx, const uint8_t* p, int n) {
  TransferState& ts = run_state(cx);
  MediaFile& f = cx.media.write_file;
  // The header goes out with the first record; the unit writer writes it.
  if (ts.first_record) return 0;
  const int block = ts.block_size;
  // Records that would need wider addresses than those written so far are
  // the unit writer's: it widens them (the shortest records).
  const int width = srec_write_state(ts).width;
  const uint32_t widest = width == 2 ? 0xFFFFu : width == 3 ? 0xFFFFFFu : 0xFFFFFFFFu;
  const uint32_t from = static_cast<uint32_t>(ts.wt_adrs);
  if (from > widest) return 0;
  if (uint64_t{from} + static_cast<uint64_t>(n) - 1 > widest) {
    n = static_cast<int>(widest - from + 1) / block * block;
  }
  int done = 0;
  const std::size_t ask = 16 + 2 * static_cast<std::size_t>(block);
  const bool text = f.text();
  while (done < n) {
    // "S3" count address data checksum CR LF, as many records as the unit
    // writer would put in the buffer before it hands it on.
    char* const line = reinterpret_cast<char*>(f.reserve(ask));
    if (line == nullptr) return done;  // the unit writer reports it
    const std::size_t room = f.capacity() - f.buffered_out();
    uint32_t a = static_cast<uint32_t>(ts.wt_adrs);
    SrecRun run{p, done, n, a, room, ask, text, width};
    char* c = put_batch_on(cx.media.hex_path, run, line, block);
    ts.wt_adrs = static_cast<int32_t>(a);
    f.commit(static_cast<std::size_t>(c - line));
  }
  return done;
}

}  // namespace rw
