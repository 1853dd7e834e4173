/*
 * Reads and writes Motorola S-records. The reader first hands out what is left of a decoded
 * record; otherwise it seeks the next 'S', parses type, count and address, and sends the data
 * straight into the ring or through the record kept in SrecReadState. Data is delivered only after
 * its checksum has matched. The writer turns each call's units into one line, and the final call
 * adds the termination record, whose type follows the address width kept in SrecWriteState.
 */
#include "core/transfer/media/formats/srecord.h"

#include "core/base/services/console.h"
#include "core/base/services/interrupt.h"
#include "core/base/text/hex_text.h"
#include "core/base/text/strf.h"
#include "core/transfer/media/head_lines.h"
#include "core/transfer/media/hex_digits.h"
#include "core/transfer/media/record_lines.h"
#include "core/transfer/media/text_record.h"
#include "core/transfer/media_messages.h"
#include "core/transfer/transfer.h"
#include "core/transfer/transfer_state.h"

namespace rw {

namespace {

ReadStatus read_failure(Context& cx) {
  // A request to stop ends a read that waits on a pipe (EINTR): no read
  // error, the engine stops the run.
  if (interrupted(cx)) return ReadStatus::more;
  post(cx, {"File read error ", LineEnd::newline}, Tone::alert);
  note_file_line(cx, cx.media.read_file);
  return ReadStatus::read_error;
}

ReadStatus end_record_missing(Context& cx) {
  const ReadStatus r = read_failure(cx);
  note_missing_end_record(cx, cx.media.read_file, "an S7, S8 or S9 record",
                          "S70500000000FA (S3 records), S804000000FB (S2) or S9030000FC (S1)");
  return r;
}

ReadStatus checksum_failure(Context& cx, int32_t address) {
  post(cx, {"Check sum error  ", LineEnd::newline}, Tone::alert);
  post(cx, {strf("Address = %s ", lx(address).c_str()), LineEnd::newline}, Tone::alert);
  note_file_line(cx, cx.media.read_file);
  return ReadStatus::checksum_error;
}

}  // namespace

ReadStatus sfmt_rd(Context& cx) {
  TransferState& ts = run_state(cx);
  SrecReadState& st = srec_read_state(ts);
  if (record_pending(st.record)) {
    deliver_record(cx, ts, st.record);
    return ReadStatus::more;
  }
  MediaFile& f = cx.media.read_file;
  for (;;) {
    const int c = next_record_mark(cx, f, 'S');
    if (c == kStopRequested) return ReadStatus::more;  // the engine stops the run
    // The data must be closed by a termination record, so reaching the end of the file first is an
    // error.
    if (c == MediaFile::kEnd) return end_record_missing(cx);
    if (c < 0) return read_failure(cx);
    int t = f.get();
    if (t < 0) return read_failure(cx);
    int width;
    bool termination = false;
    switch (t) {
      case '0':
      case '5':
        continue;
      case '6':
        // The 24-bit count record (srec_cat writes it after more than 65535
        // records) is no type of this reader: the read error of any other
        // such type, but no data lost, so the run does not fail for it.
        post(cx, {"S format read error", LineEnd::newline}, Tone::alert);
        note_count_record(cx, f);
        return ReadStatus::skipped;
      case '1':
      case '2':
      case '3':
        // Address bytes by type: S1 has 2, S2 has 3, S3 has 4.
        width = t - '0' + 1;
        break;
      case '7':
      case '8':
      case '9':
        // The termination types run the other way: S7 has 4 address bytes, S8 has 3, S9 has 2.
        width = 11 - (t - '0');
        termination = true;
        break;
      default: {
        post(cx, {"S format read error", LineEnd::newline}, Tone::alert);
        const char type[3] = {'S', t >= 0x20 && t < 0x7F ? static_cast<char>(t) : '?', '\0'};
        note_unknown_record(cx, f, type);
        return ReadStatus::skipped;
      }
    }
    int count = fhtob(f);
    if (count < 0) return read_failure(cx);
    // The sum runs over count, address and data; the checksum byte is its low byte inverted.
    int sum = count;
    uint32_t address = 0;
    for (int i = 0; i < width; ++i) {
      int b = fhtob(f);
      if (b < 0) return read_failure(cx);
      sum += b;
      address = (address << 8) | static_cast<uint32_t>(b);
    }
    // The count also covers the address and the checksum byte: an S1 record with count 13h (19)
    // holds 19 - 2 - 1 = 16 data bytes. A count too small for that is read as no data.
    int len = count - width - 1;
    if (len < 0) len = 0;
    if (!termination) {
      int ck = 0;
      bool bad = false;
      // False falls through to the path by way of st.record, which reads the same data bytes from
      // f, so f and sum must then be as they were before the call.
      if (decode_into_ring(cx, ts, f, address, len, sum, ck, bad)) {
        if (bad) return read_failure(cx);
        if (ck != ((sum ^ 0xFF) & 0xFF)) return checksum_failure(cx, ts.src_adrs);
        accept_decoded(ts, len);
        return ReadStatus::more;
      }
    }
    TextRecord& r = st.record;
    if (fhtob_n(f, r.data.data(), len, sum) < 0) return read_failure(cx);
    int ck = fhtob(f);
    if (ck < 0) return read_failure(cx);
    if (termination) {
      // Announced like any record; its data bytes are never delivered.
      ts.src_adrs = record_source_address(address, cx.job.top_adrs);
      gibs(cx);
      ts.end_of_data = true;
      if (ck != ((sum ^ 0xFF) & 0xFF)) return checksum_failure(cx, ts.src_adrs);
      return ReadStatus::end;
    }
    if (ck != ((sum ^ 0xFF) & 0xFF)) {
      return checksum_failure(cx, failed_record_address(cx, ts, address, len));
    }
    r.len = len;
    r.next = 0;
    r.address = address;
    deliver_record(cx, ts, r);
    return ReadStatus::more;
  }
}

int srec_record_width(Context& cx, uint32_t last) {
  SrecWriteState& st = srec_write_state(run_state(cx));
  switch (cx.job.write_records) {
    case FileRecords::s1:
      st.width = 2;
      break;
    case FileRecords::s2:
      st.width = 3;
      break;
    case FileRecords::s_shortest: {
      // The width only grows, so the termination record fits the widest data record: one ending at
      // 12345h sets 3, and a later one ending at FFFh keeps 3.
      const int needed = last <= 0xFFFF ? 2 : last <= 0xFFFFFF ? 3 : 4;
      if (needed > st.width) st.width = needed;
      break;
    }
    default:
      st.width = kSrecAddressWidth;
      break;
  }
  return st.width;
}

int32_t srec_records_limit(FileRecords records) {
  if (records == FileRecords::s1) return 0xFFFF;
  if (records == FileRecords::s2) return 0xFFFFFF;
  return kSrecWriteLimit;
}

int16_t sfmt_wt(Context& cx, int16_t n) {
  TransferState& ts = run_state(cx);
  MediaFile& f = cx.media.write_file;
  int w = srec_write_state(ts).width;
  if (n > 0) {
    w = srec_record_width(cx, static_cast<uint32_t>(ts.wt_adrs) + static_cast<uint32_t>(n - 1));
    if (ts.first_record) {
      static constexpr char kHeader[] = "S0030000FC";
      if (!f.write(kHeader, sizeof kHeader - 1) || !f.put_line_end()) {
        cx.console->write("File write error (itofh) \n");
      }
      ts.first_record = false;
    }
    // "S3" count address data checksum CR LF, built in place in the file's buffer.
    char* line = reinterpret_cast<char*>(f.reserve(16 + 2 * static_cast<std::size_t>(n)));
    if (line == nullptr) {
      ts.take();  // the unit of the failed byte
      return file_write_failure(cx, ts);
    }
    char* p = line;
    *p++ = 'S';
    *p++ = static_cast<char>('0' + w - 1);
    // Sixteen units with a 4-byte address give 16 + 4 + 1 = 21, written as 15. The field is one
    // byte, so n may be at most 250 at that width.
    unsigned count = static_cast<unsigned>(n) + w + 1;
    p = hex_table::put_byte(p, count & 0xFF);
    unsigned sum = count;
    uint32_t a = static_cast<uint32_t>(ts.wt_adrs);
    for (int i = w - 1; i >= 0; --i) {
      unsigned b = (a >> (8 * i)) & 0xFF;
      sum += b;
      p = hex_table::put_byte(p, b);
    }
    uint8_t bytes[kRingSize];
    ts.take_bytes(bytes, n);  // a hole is written as FFh
    p = hex_table::put_bytes(p, bytes, n, sum);
    p = hex_table::put_byte(p, (sum ^ 0xFF) & 0xFF);
    if (f.text()) *p++ = '\r';
    *p++ = '\n';
    // Only the characters built are committed. The 16 reserved beside the data digits are the
    // widest case: 2 for S and type, 2 for the count, 8 for the address, 2 for the checksum and 2
    // for the line end.
    f.commit(static_cast<std::size_t>(p - line));
  }
  if (ts.final_call) {
    if (w == 0) w = srec_record_width(cx, 0);  // a file without data records
    // The address is zero, so the checksum needs the count alone. With w = 2 the type is 11 - 2 =
    // 9, the count 3 and the checksum 3 ^ FFh = FCh: S9030000FC.
    char line[32];
    char* p = line;
    *p++ = 'S';
    *p++ = static_cast<char>('0' + 11 - w);
    p = hex_table::put_byte(p, w + 1);
    for (int i = 0; i < w; ++i) p = hex_table::put_byte(p, 0);
    p = hex_table::put_byte(p, ((w + 1) ^ 0xFF) & 0xFF);
    if (!f.write(line, static_cast<std::size_t>(p - line)) || !f.flush()) {
      return file_write_failure(cx, ts);
    }
  }
  return 0;
}

int srec_sniff(std::string_view head) {
  HeadLines lines(head);
  std::string_view line;
  while (lines.next(line)) {
    // One matching line is enough, and lines before it that do not match are passed over.
    if (srec_record_line(line)) return 2;
  }
  return 0;
}

}  // namespace rw
