// The transfer engine: queues, elements, window, sink clipping, restarts and
// stop rules, driven by the real binary and Intel hex readers.
#include <gtest/gtest.h>

#include <chrono>

#include "core/base/services/interrupt.h"
#include "core/base/text/strf.h"
#include "core/transfer/buffer_memory.h"
#include "core/transfer/media/formats/binary_media.h"
#include "core/transfer/media/formats/intel_hex.h"
#include "core/transfer/media/formats/memory_media.h"
#include "support/fed_pipe.h"
#include "support/line_status.h"
#include "transfer_fixture.h"

namespace rw {
namespace {

using test::SinkCall;
using test::TempDir;
using test::TransferJob;

// The cast through unsigned char keeps bytes from 80h up positive. A plain char may be signed, and
// FFh would then become -1, the value that marks a hole.
std::vector<int16_t> units_of(const std::string& bytes, std::size_t from, std::size_t n) {
  std::vector<int16_t> u;
  for (std::size_t i = from; i < from + n; ++i) u.push_back(static_cast<unsigned char>(bytes[i]));
  return u;
}

// Runs a transfer from an open read file (binary or Intel hex) into record_wt.
int run_to_recorder(TransferJob& j, int16_t read_code, const std::string& name) {
  // Binding comes before opening, and the recorder is put in as writer last, just before the
  // transfer. The checks are EXPECT because the ASSERT macros need a function returning void;
  // after a failed bind or open the transfer therefore still runs.
  j.cx.job.read_fmt = j.c(read_code);
  j.cx.job.read_name = name;
  EXPECT_EQ(bind_read_medium(j.cx, j.cx.job.read_fmt), 0);
  EXPECT_EQ(open_read_file(j.cx), 0);
  j.cx.media.writer = test::record_wt;
  // Zero counts as not set and is replaced by a limit far above the test data. A test that wants
  // its own limit must set a nonzero one before the call.
  if (j.cx.job.Maxad1b_wt == 0) j.cx.job.Maxad1b_wt = 0x3FFFFFFF;
  int r = transfer(j.cx);
  close_job_files(j.cx);
  return r;
}

TEST(Engine, BinaryCopyWithOffsetWritesTwoBlocksThenAnEmptyFinalCall) {
  TempDir dir;
  TransferJob j;
  std::string data = test::pattern(0x40);
  test::write_bytes("in.bin", data);
  // The window takes 20h of the file's 40h bytes, and the offset moves them to 100h-11Fh. That is
  // exactly two blocks of 16, so nothing is left for the last call, which comes with no units at
  // the next address, 120h.
  j.cx.job.total_ad_n = 0x20;
  j.cx.job.ofst_wt = 0x100;
  ASSERT_EQ(run_to_recorder(j, test::code::binary, "in.bin"), 0);
  std::vector<SinkCall> want{{16, 0x100, false, units_of(data, 0, 16)},
                             {16, 0x110, false, units_of(data, 16, 16)},
                             {0, 0x120, true, {}}};
  EXPECT_EQ(j.fe.sink_calls, want);
  EXPECT_TRUE(j.fe.has("Maxad1b_wt = 3fffffff "));
}

TEST(Engine, RecordAfterAGapStartsANewRunAtItsOwnAddress) {
  TempDir dir;
  TransferJob j;
  std::string a = test::pattern(16, 1), b = test::pattern(16, 2);
  // The first record ends at 0Fh and the second starts at 100h, so F0h bytes of FFh lie between
  // them in the output file.
  test::write_bytes("in.hex",
                    test::ihex_record(0, 0, a) + test::ihex_record(0, 0x100, b) + test::kIhexEnd);
  ASSERT_EQ(j.run(test::code::ihex, "in.hex", test::code::binary, "out.bin"), 0);
  EXPECT_EQ(test::read_bytes("out.bin"), a + std::string(0xF0, '\xFF') + b);
}

TEST(Engine, OutOfOrderRecordsFlushThePartialBlockAndPutLowerUnitsInPlaceInTheBinarySink) {
  TempDir dir;
  TransferJob j;
  std::string a = test::pattern(8, 1), b = test::pattern(8, 2), c = test::pattern(4, 3);
  test::write_bytes("in.hex", test::ihex_record(0, 0x20, a) + test::ihex_record(0, 0x08, b) +
                                  test::ihex_record(0, 0x28, c) + test::kIhexEnd);
  ASSERT_EQ(run_to_recorder(j, test::code::ihex, "in.hex"), 0);
  // The eight units at 20h fill half a block. The step back to 08h forces them out, and the step
  // up to 28h does the same for the next eight. The last four are still pending at the end, so
  // they carry the final flag themselves and no empty call follows.
  std::vector<SinkCall> want{{8, 0x20, false, units_of(a, 0, 8)},
                             {8, 0x08, false, units_of(b, 0, 8)},
                             {4, 0x28, true, units_of(c, 0, 4)}};
  EXPECT_EQ(j.fe.sink_calls, want);

  TransferJob k;
  ASSERT_EQ(k.run(test::code::ihex, "in.hex", test::code::binary, "out.bin"), 0);
  // The record at 8 goes into the gap that the one at 20h left before it.
  EXPECT_EQ(test::read_bytes("out.bin"),
            std::string(0x08, '\xFF') + b + std::string(0x10, '\xFF') + a + c);
  // The report counts 8 + 8 + 4 data bytes, without the FFh fill. The highest address is that of
  // the last byte written, 28h + 4 - 1 = 2Bh.
  EXPECT_EQ(k.cx.media.report.data_bytes, 20);
  EXPECT_EQ(k.cx.media.report.sink_low, 0x08);
  EXPECT_EQ(k.cx.media.report.sink_high, 0x2B);
}

TEST(Engine, OddByteRecordUnderD1IsCompletedWithALeadingHole) {
  TempDir dir;
  TransferJob j;
  test::set_alignment_fields(j.cx.job, test::kAlignD1);
  j.cx.job.ofst_wt = 0x40;
  // Address 3 is the odd byte of word 1. D1 keeps one unit per word, so the byte lands on unit 1,
  // and the offset 40h makes that 41h. The missing even byte at address 2 has to be supplied as a
  // hole to complete the word.
  test::write_bytes("in.hex", test::ihex_record(0, 3, "\x5A") + test::kIhexEnd);
  ASSERT_EQ(run_to_recorder(j, test::code::ihex, "in.hex"), 0);
  std::vector<SinkCall> want{{1, 0x41, true, {0x5A}}};
  EXPECT_EQ(j.fe.sink_calls, want);
}

TEST(Engine, EmptyWindowStillMakesTheFinalCall) {
  TempDir dir;
  TransferJob j;
  test::write_bytes("in.bin", test::pattern(64));
  j.cx.job.total_ad_n = 0;
  ASSERT_EQ(run_to_recorder(j, test::code::binary, "in.bin"), 0);
  std::vector<SinkCall> want{{0, 0, true, {}}};
  EXPECT_EQ(j.fe.sink_calls, want);
}

TEST(Engine, NegativeOffsetDropsTheFirstUnits) {
  TempDir dir;
  TransferJob j;
  std::string data = test::pattern(0x30);
  test::write_bytes("in.bin", data);
  // With -8 the source byte at 8 lands on sink address 0, so the output file starts there and is
  // eight bytes shorter than the input.
  j.cx.job.ofst_wt = -8;
  ASSERT_EQ(j.run(test::code::binary, "in.bin", test::code::binary, "out.bin"), 0);
  EXPECT_EQ(test::read_bytes("out.bin"), data.substr(8));
}

// Units a negative offset puts below sink address 0 are dropped data, as
// those above the sink's last address are: counted, with the source address
// of the first data byte among them; holes are not data.
TEST(Engine, DataBelowSinkAddressZeroIsCountedAsDropped) {
  struct Case {
    const char* what;
    test::Alignment align;
    int32_t top, offset;
    int64_t dropped;
    int32_t first;
  };
  // Sink addresses count from the top address, so in the first row source 4-13h falls on -10h to
  // -1. In the D1 row words 0 to 2 fall below 0, and the first byte lost is the odd one at address
  // 1. In the H1 row five units fall below 0: hole, byte 0, hole, byte 1, hole; that makes two
  // data bytes.
  const Case cases[] = {
      {"A, -10h from top 4", test::kAlignA, 4, -0x10, 0x10, 4},
      // D1: the odd byte of each word; sink address e - 3 for word e.
      {"D1, -3", test::kAlignD1, 0, -3, 3, 1},
      // H1: each byte as the odd byte of a word, the even one a hole.
      {"H1, -5", test::kAlignH1, 0, -5, 2, 0},
      {"A, no offset", test::kAlignA, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    TransferJob j;
    test::write_bytes("in.bin", test::pattern(0x20));
    test::set_alignment_fields(j.cx.job, c.align);
    j.cx.job.top_adrs = c.top;
    j.cx.job.ofst_wt = c.offset;
    ASSERT_EQ(run_to_recorder(j, test::code::binary, "in.bin"), 0);
    const TransferReport& rep = j.cx.media.report;
    EXPECT_EQ(rep.below_dropped, c.dropped);
    // transfer returned 0 above, yet the report marks the run as failed as soon as data was
    // dropped below 0. The return value alone does not show the loss.
    EXPECT_EQ(rep.failed, c.dropped > 0);
    if (c.dropped == 0) {
      EXPECT_TRUE(j.fe.notes.empty());
      continue;
    }
    EXPECT_EQ(rep.below_first, c.first);
    ASSERT_FALSE(j.fe.notes.empty());
    EXPECT_EQ(j.fe.notes[0],
              strf("Data dropped: %lld bytes below the first address 0 of the sink "
                   "(write offset -%x), the first from source address %x",
                   static_cast<long long>(c.dropped), static_cast<unsigned>(-c.offset),
                   static_cast<unsigned>(c.first)));
    // Nothing below 0 reached the writer, and everything else did.
    int64_t data = 0;
    for (const auto& call : j.fe.sink_calls) {
      EXPECT_GE(call.address, 0);
      // Negative units are holes and stay out of the sum, which must match the report's data byte
      // count.
      for (int16_t u : call.units) data += u >= 0 ? 1 : 0;
    }
    EXPECT_EQ(data, rep.data_bytes);
  }
}

TEST(Engine, SinkLimitDropsEverythingAboveItSilently) {
  TempDir dir;
  TransferJob j;
  std::string data = test::pattern(0x20000);
  test::write_bytes("in.bin", data);
  j.cx.job.read_fmt = test::code::binary;
  j.cx.job.read_name = "in.bin";
  ASSERT_EQ(bind_read_medium(j.cx, j.cx.job.read_fmt), 0);
  ASSERT_EQ(open_read_file(j.cx), 0);
  j.cx.media.writer = test::record_wt;
  // The limit is the last valid address, not a size: FFFFh lets 10000h units through, half of the
  // file.
  j.cx.job.Maxad1b_wt = 0xFFFF;
  ASSERT_EQ(transfer(j.cx), 0);
  close_job_files(j.cx);
  int32_t total = 0, highest = -1;
  for (const auto& call : j.fe.sink_calls) {
    total += call.n;
    // A call without units would give the address before its own, so it is left out of the highest
    // address.
    if (call.n > 0) highest = call.address + call.n - 1;
  }
  EXPECT_EQ(total, 0x10000);
  EXPECT_EQ(highest, 0xFFFF);
  EXPECT_TRUE(j.alerts().empty());
}

TEST(Engine, WindowInsideTheFileAndPartElementPaddedWithHoles) {
  TempDir dir;
  TransferJob j;
  std::string data = test::pattern(0x20);
  test::write_bytes("in.bin", data);
  test::set_alignment_fields(j.cx.job, test::kAlignB);
  j.cx.job.top_adrs = 0x10;
  // The file holds 15h bytes, so five remain from 10h on where the window wants six. The fifth is
  // the first half of a word, and the unit missing to complete that word comes out as the hole -1.
  j.cx.job.total_ad_n = 6;  // a 5-byte file rest would end inside a word
  test::write_bytes("short.bin", data.substr(0, 0x15));
  ASSERT_EQ(run_to_recorder(j, test::code::binary, "short.bin"), 0);
  std::vector<int16_t> want = units_of(data, 0x10, 5);
  want.push_back(-1);
  ASSERT_EQ(j.fe.sink_calls.size(), 1u);
  EXPECT_EQ(j.fe.sink_calls[0].units, want);
  EXPECT_EQ(j.fe.sink_calls[0].address, 0);
}

// Element maps that shrink, swap and expand the units; each run must give
// exactly the mapped image, also when the expansion fills the sink ring.
struct MapCase {
  const char* name;
  test::Alignment a;
  // Selects the reader, and through it which copy of the same data is read: the binary file, the
  // hex file or the buffer.
  int16_t read_code;
};

TEST(Engine, AlignmentMapsGiveTheMappedImage) {
  const MapCase cases[] = {
      {"A", test::kAlignA, test::code::binary},
      {"C", test::kAlignC, test::code::binary},
      {"D1", test::kAlignD1, test::code::binary},
      {"E1", test::kAlignE1, test::code::binary},
      {"G2", test::kAlignG2, test::code::binary},
      {"H0", test::kAlignH0, test::code::memory},
      {"H1", test::kAlignH1, test::code::ihex},
      {"114030", test::kAlignQuad, test::code::memory},
      {"H1 long records", test::kAlignH1, test::code::ihex32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    TransferJob j;
    const std::size_t size = 0x400;
    std::string data = test::pattern(size, 7);
    test::write_bytes("in.bin", data);
    std::string hex;
    // 255 is the longest data field a hex record can have, since its length is one byte. 400h
    // bytes then make four records of 255 and one of 4, so record ends do not fall on block
    // boundaries.
    std::size_t rec = c.read_code == test::code::ihex32 ? 255 : 16;
    for (std::size_t at = 0; at < size; at += rec) {
      hex += test::ihex_record(0, static_cast<unsigned>(at), data.substr(at, rec));
    }
    test::write_bytes("in.hex", hex + test::kIhexEnd);
    j.cx.job.mem_size = 0x10000;
    ASSERT_EQ(buffer_alloc(j.cx), 0);
    for (std::size_t a = 0; a < size; ++a) j.cx.buffer.put(static_cast<int32_t>(a), data[a]);
    test::set_alignment_fields(j.cx.job, c.a);
    std::string name = c.read_code == test::code::binary ? "in.bin" : "in.hex";
    j.cx.job.read_fmt = c.read_code;
    j.cx.job.read_name = name;
    ASSERT_EQ(bind_read_medium(j.cx, c.read_code), 0);
    // The buffer is 10000h bytes, much larger than the image. Without this window the memory
    // reader would have more to deliver than the 400h bytes put there.
    j.cx.job.total_ad_n = static_cast<int32_t>(size);
    ASSERT_EQ(open_read_file(j.cx), 0);
    j.cx.media.writer = test::record_wt;
    j.cx.job.Maxad1b_wt = 0x3FFFFFFF;
    ASSERT_EQ(transfer(j.cx), 0);
    close_job_files(j.cx);

    std::vector<int16_t> expected;
    // Builds the wanted image independently of the engine. Element e takes elmnt_rd source bytes
    // and gives elmnt_wt units; almnt[k] says which of those bytes becomes unit k, and a negative
    // entry makes a hole. Under H1 a byte 5Ah comes out as the two units -1, 5Ah.
    for (std::size_t e = 0; e < size / static_cast<std::size_t>(c.a.elmnt_rd); ++e) {
      for (int k = 0; k < c.a.elmnt_wt; ++k) {
        int m = c.a.almnt[static_cast<std::size_t>(k)];
        expected.push_back(
            m < 0 ? int16_t{-1}
                  : static_cast<unsigned char>(data[e * static_cast<std::size_t>(c.a.elmnt_rd) +
                                                    static_cast<std::size_t>(m)]));
      }
    }
    std::vector<int16_t> got;
    int32_t next = 0;
    for (const auto& call : j.fe.sink_calls) {
      // Calls must follow on from one another without gap or overlap. Apart from the final one,
      // each must end on a multiple of 16, so a block does not cross such a boundary.
      EXPECT_EQ(call.address, next);
      EXPECT_LE(call.n, 16);
      if (!call.final_call) {
        EXPECT_EQ((call.address + call.n) % 16, 0);
      }
      next = call.address + call.n;
      got.insert(got.end(), call.units.begin(), call.units.end());
    }
    EXPECT_EQ(got, expected);
  }
}

TEST(Engine, ReaderErrorStopsAtOnceWithoutAFinalCallAndFailsTheRun) {
  TempDir dir;
  TransferJob j(Program::romwriter_tty);
  test::write_bytes("in.hex", test::ihex_record(0, 0, test::pattern(16)));  // no end record
  ASSERT_EQ(run_to_recorder(j, test::code::ihex, "in.hex"), -1);
  // The sixteen units make a full block, which has already gone to the writer when the reader
  // finds no end record. That one call stays, and no final call follows it.
  ASSERT_EQ(j.fe.sink_calls.size(), 1u);
  EXPECT_FALSE(j.fe.sink_calls[0].final_call);
  EXPECT_EQ(j.alerts(), std::vector<std::string>{"File read error \n"});
  EXPECT_TRUE(j.cx.outcome.has(Cause::source_error));
  // A failed run leaves the line status at 0, where a complete one in the same program sets 5.
  EXPECT_EQ(test::line_status(j.cx), 0);
}

TEST(Engine, TtyExitCodeIsFiveAfterACompleteRun) {
  TempDir dir;
  TransferJob j(Program::romwriter_tty);
  test::write_bytes("in.bin", test::pattern(100));
  ASSERT_EQ(j.run(test::code::binary, "in.bin", test::code::binary, "out.bin"), 0);
  EXPECT_EQ(test::line_status(j.cx), 5);
  EXPECT_TRUE(j.fe.lines.empty());  // romwriter_tty does not show the sink limit
}

TEST(Engine, PageWriteCodeSelectsSixtyFourUnitBlocks) {
  TempDir dir;
  TransferJob j(Program::romwriter_tty);
  test::write_bytes("in.bin", test::pattern(0x100));
  // The writer is replaced by the recorder, so the block size can come from this write code and
  // not from the bound medium. Blocks end on multiples of 64: from 20h the first has 32 units,
  // then three full ones reach 100h, and the last 32 end at 11Fh.
  j.cx.job.write_fmt = 11;
  j.cx.job.ofst_wt = 0x20;
  ASSERT_EQ(run_to_recorder(j, test::code::binary, "in.bin"), 0);
  std::vector<int> sizes;
  for (const auto& call : j.fe.sink_calls) sizes.push_back(call.n);
  EXPECT_EQ(sizes, (std::vector<int>{32, 64, 64, 64, 32}));
}

TEST(Engine, BinaryReadErrorStopsTheTransferWithAFailure) {
  TempDir dir;
  // A directory can be opened for reading here, but reading from it fails. The error thus arises
  // inside the transfer and not in open_read_file, which run_to_recorder expects to succeed.
  std::filesystem::create_directory("adir");
  TransferJob j;
  int r = run_to_recorder(j, test::code::binary, "adir");
  EXPECT_EQ(r, -1);
  EXPECT_EQ(j.alerts(), std::vector<std::string>{"File read error"});
  for (const auto& call : j.fe.sink_calls) EXPECT_FALSE(call.final_call);
}

TEST(Engine, BinarySourceShorterThanTheWindowOrTopBeyondItEndsQuietly) {
  TempDir dir;
  std::string data = test::pattern(40);
  test::write_bytes("in.bin", data);
  {
    TransferJob j;
    // Top address 100 lies beyond the 40 bytes of the file. This is no error: the writer still
    // gets its empty final call at address 0.
    j.cx.job.top_adrs = 100;
    ASSERT_EQ(run_to_recorder(j, test::code::binary, "in.bin"), 0);
    EXPECT_EQ(j.fe.sink_calls, (std::vector<SinkCall>{{0, 0, true, {}}}));
  }
  {
    TransferJob j;
    j.cx.job.top_adrs = 4;
    // The window asks for 1000 bytes from address 4, but the file has 36 left. The end of the file
    // ends the run without an alert.
    j.cx.job.total_ad_n = 1000;
    ASSERT_EQ(j.run(test::code::binary, "in.bin", test::code::binary, "out.bin"), 0);
    EXPECT_EQ(test::read_bytes("out.bin"), data.substr(4));
    EXPECT_TRUE(j.alerts().empty());
  }
}

// A request to stop that comes while the binary reader skips a slow pipe to
// the top address ends the skip at its next piece. The request comes from
// the interrupt source alone, no signal cuts a read short: the pipe closes
// after 8 s, so a skip that misses the request ends there, not at once.
class StopAfter : public InterruptSource {
 public:
  // The delay counts from construction, so the object should be made just before the run it is to
  // stop. Once the time is reached, requested stays true, since a steady clock does not go back.
  explicit StopAfter(std::chrono::milliseconds after)
      : at_(std::chrono::steady_clock::now() + after) {}
  bool requested() const override { return std::chrono::steady_clock::now() >= at_; }

 private:
  std::chrono::steady_clock::time_point at_;
};

TEST(Engine, AStopEndsTheSkipToTheTopAddressOnASlowPipe) {
  TempDir dir;
  test::FedPipe pipe("slow.pipe", std::string(1 << 16, '\0'), 10, 8000);
  ASSERT_TRUE(pipe.ok());
  TransferJob j;
  StopAfter stop(std::chrono::milliseconds(200));
  j.cx.interrupt = &stop;
  // Far more than the 64 KiB fed into the pipe, so the reader is still skipping when the stop
  // comes after 200 ms.
  j.cx.job.top_adrs = 0x3FFFFFF0;
  const auto start = std::chrono::steady_clock::now();
  j.run(test::code::binary, "slow.pipe", test::code::binary, "out.bin");
  const auto took = std::chrono::steady_clock::now() - start;
  // Four seconds lies well between the stop at 0.2 s and the closing of the pipe at 8 s. It leaves
  // room for a slow machine and still tells a noticed stop from a skip that ran until the pipe
  // closed.
  EXPECT_LT(took, std::chrono::seconds(4));
  EXPECT_TRUE(j.alerts().empty()) << testing::PrintToString(j.alerts());
}

}  // namespace
}  // namespace rw
