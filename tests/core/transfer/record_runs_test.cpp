// The span readers of the text formats on a run of the usual records (16
// data bytes each, one after another): the bytes they deliver, and where
// each unit reader call would have ended (one per record), so that a
// failure in the middle of the span is met where the unit path meets it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/transfer/media/formats/intel_hex.h"
#include "core/transfer/media/formats/srecord.h"
#include "core/transfer/media/span_media.h"
#include "core/transfer/transfer_state.h"
#include "platform/hex_path_setting.h"
#include "transfer_fixture.h"

namespace rw {
namespace {

using test::TempDir;
using test::TransferJob;

std::string hex2(unsigned v) {
  char b[4];
  std::snprintf(b, sizeof b, "%02X", v & 0xFF);
  return b;
}

// The usual records for the bytes from address 0 on (Intel hex, or S1).
std::string usual_records(const std::vector<uint8_t>& bytes, bool srec) {
  std::string s;
  for (std::size_t at = 0; at < bytes.size(); at += 16) {
    const unsigned a = static_cast<unsigned>(at);
    unsigned sum = srec ? 0x13 : 0x10;
    sum += (a >> 8) + (a & 0xFF);
    std::string line = srec ? "S113" : ":10";
    line += hex2(a >> 8) + hex2(a) + (srec ? "" : "00");
    for (std::size_t i = at; i < at + 16; ++i) {
      line += hex2(bytes[i]);
      sum += bytes[i];
    }
    line += hex2(srec ? ~sum : 0x100 - (sum & 0xFF));
    s += line + "\n";
  }
  return s + (srec ? "S9030000FC\n" : ":00000001FF\n");
}

TEST(RecordRuns, AReaderCallOfUsualRecordsEndsAChunkAfterEachRecord) {
  TempDir dir;
  std::vector<uint8_t> bytes(40 * 16);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 5);
  std::vector<HexPath> paths = {HexPath::scalar, HexPath::sse2};
  if (best_hex_path() == HexPath::avx2) paths.push_back(HexPath::avx2);
  const struct {
    const char* what;
    int max;       // the bytes asked for
    int expected;  // the bytes delivered: whole records only
  } cases[] = {{"all of them", Span::kBytes, 40 * 16},
               {"room for six records and a half", 6 * 16 + 8, 6 * 16},
               {"room for one", 16, 16}};
  for (const bool srec : {false, true}) {
    test::write_bytes("src.dat", usual_records(bytes, srec));
    for (const HexPath path : paths) {
      for (const auto& c : cases) {
        const std::string what = std::string(srec ? "S-record, " : "Intel hex, ") + c.what +
                                 " (path " + std::to_string(static_cast<int>(path)) + ")";
        TransferJob t(Program::romwriter_tty);
        t.cx.media.hex_path = path;
        t.cx.job.read_fmt = t.c(srec ? test::code::sformat : test::code::ihex32);
        t.cx.job.read_name = "src.dat";
        ASSERT_EQ(bind_read_medium(t.cx, t.cx.job.read_fmt), 0);
        ASSERT_EQ(open_read_file(t.cx), 0);
        TransferState ts;
        t.cx.media.run = &ts;
        ASSERT_GT(t.cx.media.read_file.fill_buffer(), 0u);
        auto span = std::make_unique<Span>();
        const int n =
            srec ? sfmt_span_rd(t.cx, 0, c.max, *span) : ihex_span_rd(t.cx, 0, c.max, *span);
        t.cx.media.run = nullptr;
        close_job_files(t.cx);
        ASSERT_EQ(n, c.expected) << what;
        EXPECT_TRUE(std::equal(span->data, span->data + n, bytes.begin())) << what;
        ASSERT_EQ(span->chunks, n / 16) << what;
        for (int k = 0; k < span->chunks; ++k)
          EXPECT_EQ(span->ends[static_cast<std::size_t>(k)], 16 * (k + 1))
              << what << ", record " << k;
      }
    }
  }
}

}  // namespace
}  // namespace rw
