/*
 * Checks how the transfer buffer is sized from what the host can give, how addresses map to its
 * pages, and that a run from or to memory is refused while no buffer is allocated. The tests set a
 * host limit and a wanted size, call buffer_alloc, then look at the size it wrote back into the
 * job.
 */
#include "core/transfer/buffer_memory.h"

#include <gtest/gtest.h>

#include "core/transfer/media/formats/memory_media.h"
#include "support/line_status.h"
#include "transfer_fixture.h"

namespace rw {
namespace {

using test::TransferJob;

struct SizingCase {
  // -1 sets no limit, so that row gets what it asks for.
  int64_t host_free;  // bytes the host can give
  int32_t mem_size;   // asked for
  int result;
  int32_t mem_size_after;
  int32_t pages;
};

TEST(BufferMemory, SizingLeavesSixteenKiBAndRoundsDownToPages) {
  // The first row traced: 7F000h less the 4000h reserve is 7B000h, which rounds down to 70000h,
  // seven 64 KiB pages. With 10000h free, C000h remains, less than one page, so the size becomes 0
  // although the call succeeds.
  const SizingCase cases[] = {
      {0x7F000, 0x100000, 0, 0x70000, 7},  // 7F00h paragraphs free
      {0x7F000, 0x20000, 0, 0x20000, 2},   // a small request is granted whole
      {-1, 0x1000, 0, 0x1000, 1},          // rounded up to one page
      {0x10000, 0x100000, 0, 0, 0},        // 16-80 KiB free: an empty buffer
      {0x3000, 0x100000, -1, 0, 0},        // less than the reserve
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host_free);
    TransferJob j;
    j.cx.buffer.host_limit = c.host_free;
    j.cx.job.mem_size = c.mem_size;
    EXPECT_EQ(buffer_alloc(j.cx), c.result);
    EXPECT_EQ(j.cx.job.mem_size, c.mem_size_after);
    EXPECT_EQ(j.cx.buffer.page_count(), c.pages);
    // Being allocated follows the result, not the page count: the row with zero pages still counts
    // as allocated.
    EXPECT_EQ(j.cx.buffer.allocated(), c.result == 0);
    EXPECT_EQ(j.fe.has("Memory allocation error"), c.result != 0);
  }
}

TEST(BufferMemory, TtyAllocationFailureText) {
  TransferJob j(Program::romwriter_tty);
  j.cx.buffer.host_limit = 0;
  EXPECT_EQ(buffer_alloc(j.cx), -1);
  EXPECT_EQ(j.alerts(), std::vector<std::string>{"Memory allocation error \n"});
}

TEST(BufferMemory, AddressesSplitIntoSixtyFourKiBPages) {
  TransferJob j;
  j.cx.job.mem_size = 0x30000;
  ASSERT_EQ(buffer_alloc(j.cx), 0);
  // The addresses are the last byte of page 0, the first of page 1 and the last of page 2. 1ABh
  // does not fit a byte, and its low eight bits, ABh, are kept.
  buffer_put(j.cx, 0xFFFF, 0x1AB);
  buffer_put(j.cx, 0x10000, 0x5C);
  buffer_put(j.cx, 0x2FFFF, 7);
  EXPECT_EQ(buffer_get(j.cx, 0xFFFF), 0xAB);
  EXPECT_EQ(buffer_get(j.cx, 0x10000), 0x5C);
  EXPECT_EQ(buffer_get(j.cx, 0x2FFFF), 7);
  buffer_free(j.cx);
  EXPECT_FALSE(j.cx.buffer.allocated());
}

TEST(BufferMemory, MemoryMediaRefuseWithoutABuffer) {
  test::TempDir dir;
  test::write_bytes("in.bin", test::pattern(64));
  for (int16_t write_code : {test::code::memory, test::code::memory_verify}) {
    TransferJob j(Program::romwriter_tty);
    j.cx.buffer.host_limit = 0;
    buffer_alloc(j.cx);
    j.cx.job.mem_size = 0x1000;  // even a size left over must not reach memory
    EXPECT_EQ(j.run(test::code::binary, "in.bin", write_code, ""), -1);
    EXPECT_EQ(test::line_status(j.cx), 0);
    // The first alert comes from the failed buffer_alloc, the second from the refused run.
    auto alerts = j.alerts();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1], "Memory not allocated \n");
  }
  // Here buffer_alloc was not called at all, and memory is the source instead of the sink.
  TransferJob j;
  EXPECT_EQ(j.run(test::code::memory, "", test::code::binary, "out.bin"), -1);
  EXPECT_EQ(j.alerts(), std::vector<std::string>{"Memory not allocated"});
}

}  // namespace
}  // namespace rw
