// The EEPROM page writer collects the units of each 64-byte page and writes
// the page once: one write cycle per page touched, the part's own bytes kept
// in the holes, the page held back written at the end of the run even when a
// read error ends it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/board/board_ports.h"
#include "core/board/port_protocol.h"
#include "core/board/power_sequence.h"
#include "core/job/alignment.h"
#include "core/transfer/media/formats/rom_media.h"
#include "core/transfer/transfer.h"
#include "core/transfer/transfer_state.h"
#include "platform/sim/sim_image.h"
#include "support/board_fixture.h"

namespace rw {
namespace {

struct Segment {
  int32_t address;
  int32_t length;
};

// The source: one segment per call (bytes a ^ 5Ah), then the end or a read error.
struct Source {
  std::vector<Segment> segments;
  bool error_at_end = false;
  std::size_t next = 0;
};
Source* g_source = nullptr;  // the reader's source for the test that runs

uint8_t data_at(int32_t a) { return static_cast<uint8_t>((a ^ 0x5A) & 0xFF); }
uint8_t old_at(int32_t a) { return static_cast<uint8_t>((a * 3 + 1) & 0xFF); }

ReadStatus segment_rd(Context& cx) {
  TransferState& ts = run_state(cx);
  Source& s = *g_source;
  if (s.next == s.segments.size()) {
    if (s.error_at_end) return ReadStatus::read_error;
    ts.end_of_data = true;
    return ReadStatus::end;
  }
  const Segment seg = s.segments[s.next++];
  ts.src_adrs = seg.address;
  gibs(cx);
  for (int32_t i = 0; i < seg.length && ts.remain > 0; ++i) {
    --ts.remain;
    ts.push(data_at(seg.address + i));
  }
  return ReadStatus::more;
}

class PageWriter : public test::BoardTest {
 protected:
  // ctg: the part's row (28C256 by default); dq7_early: the simulator's
  // DQ7 that settles one poll before DQ6, on the fast sequences (only they
  // poll the write cycle).
  void run(Source& source, int expect_result, int ctg = 47, bool dq7_early = false) {
    std::vector<uint8_t> old(0x8000);
    for (int32_t a = 0; a < 0x8000; ++a) old[static_cast<std::size_t>(a)] = old_at(a);
    ASSERT_TRUE(sim_image_save("PART.BIN", old));
    SimSettings s;
    s.image = "PART.BIN";
    s.dq7_early = dq7_early;
    if (dq7_early) s.sequences = Sequences::fast;
    use_row(ctg);
    use_sim(s);
    ASSERT_EQ(set_alignment(cx, "A"), 0);
    cx.job.top_adrs = 0;
    cx.job.total_ad_n = 0x8000;
    cx.job.ofst_wt = 0;
    cx.job.Maxad1b_wt = 0x7FFF;
    g_source = &source;
    cx.media.reader = segment_rd;
    cx.media.writer = rom_page_wt;
    ASSERT_EQ(power_up_write(cx), 0);
    EXPECT_EQ(transfer(cx), expect_result);
    board_off(cx);
    g_source = nullptr;
  }
  // The part holds the source's bytes in its segments and its old bytes elsewhere.
  void expect_contents(const Source& source) {
    const std::vector<uint8_t>& part = sim->contents();
    for (int32_t a = 0; a < 0x400; ++a) {
      bool in = false;
      for (const Segment& seg : source.segments)
        in = in || (a >= seg.address && a < seg.address + seg.length);
      EXPECT_EQ(part[static_cast<std::size_t>(a)], in ? data_at(a) : old_at(a)) << std::hex << a;
    }
  }
  test::TempDir temp;
};

TEST_F(PageWriter, EachPageTouchedIsWrittenOnce) {
  struct Case {
    const char* what;
    std::vector<Segment> segments;
    uint64_t cycles;
  };
  const Case cases[] = {
      {"a run over five pages, starting and ending inside one", {{0x10, 0x100}}, 5},
      {"two pieces of one page with a gap", {{0x200, 0x10}, {0x220, 0x10}}, 1},
      {"a piece ending a page and one starting the next", {{0x130, 0x10}, {0x140, 0x08}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Source source{c.segments};
    run(source, 0);
    EXPECT_EQ(sim->counters().eeprom_cycles, c.cycles);
    expect_contents(source);
    EXPECT_EQ(sim->counters().violations(), 0u) << test::broken_rules(sim->counters());
  }
}

// A part whose DQ7 shows the true data one poll before its write cycle ends
// (DQ6 still toggling): the write cycle is waited for to its end, so that no
// page's bytes come while the part still ignores them.
TEST_F(PageWriter, TheWriteCycleIsAwaitedUntilDq6StandsStillToo) {
  Source source{{{0x10, 0x100}}};
  run(source, 0, 46, true);  // AT29C256: it has the toggle bit
  EXPECT_EQ(sim->counters().eeprom_cycles, 5u);
  expect_contents(source);
  EXPECT_EQ(sim->counters().violations(), 0u) << test::broken_rules(sim->counters());
}

TEST_F(PageWriter, AWholePageOfDataIsWrittenWithoutReadingThePart) {
  Source source{{{0x300, 0x80}}};
  run(source, 0);
  EXPECT_EQ(sim->counters().eeprom_cycles, 2u);
  // No read access (its 50 us wait, timer code 12h): the only reads of the
  // part are the polls of its write cycle.
  const std::vector<uint8_t> timer = trace.outs_to(kTimerPort);
  EXPECT_EQ(std::count(timer.begin(), timer.end(), kTimerReadAccess | 1), 0)
      << "no old bytes are needed";
  expect_contents(source);
}

TEST_F(PageWriter, TheHeldBackPageIsWrittenWhenAReadErrorEndsTheRun) {
  Source source{{{0x80, 0x20}}, true};
  run(source, -1);
  EXPECT_EQ(sim->counters().eeprom_cycles, 1u);
  expect_contents(source);
}

}  // namespace
}  // namespace rw
