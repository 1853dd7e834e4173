// The Result line's window in plain figures.
#include "core/job/log/job_record.h"

#include <gtest/gtest.h>

#include "core/base/state/job_params.h"

namespace rw {
namespace {

TEST(JobRecord, TheWindowShowsItsFirstAndLastAddressAndItsSize) {
  struct Case {
    int32_t top;
    int32_t total;
    const char* text;
  };
  // The last address is top + total - 1 in hexadecimal and the size is decimal. Once top + total
  // reaches kTotalAll the text becomes "everything from"; one byte less, 0x100 + (0x40000000 -
  // 0x101) - 1 = 3ffffffe, is still a plain range.
  const Case cases[] = {
      {0, 0x8000, "0-7fff (32768 bytes)"},
      {0x7000, 1, "7000-7000 (1 bytes)"},
      {0, 0x16384, "0-16383 (91012 bytes)"},  // 16384 as every number: hexadecimal
      {0, kTotalAll, "everything from 0"},
      {0x100, kTotalAll - 0x100, "everything from 100"},
      {0x100, kTotalAll - 0x101, "100-3ffffffe (1073741567 bytes)"},
  };
  for (const Case& c : cases) EXPECT_EQ(window_figures(c.top, c.total), c.text) << c.text;
}

TEST(JobRecord, TheResultLineNamesTheWindowOfAJobThatHasOne) {
  JobRecord r;
  r.operation = "Write";
  r.files = {{"read", "FW.HEX", "ihex"}};
  r.uses_device = true;
  r.device = "27C256";
  r.has_window = true;
  r.top = 0;
  r.total = 0x8000;
  r.ok = true;
  EXPECT_EQ(result_line(r),
            "Result: Write, file FW.HEX (ihex), device 27C256, window 0-7fff "
            "(32768 bytes): OK");
  r.total = 0;  // the job ended before its window was known
  EXPECT_EQ(result_line(r), "Result: Write, file FW.HEX (ihex), device 27C256: OK");
  // Either condition alone drops the window: above, a total of 0 with has_window still true; here,
  // has_window false. The total is made nonzero again so that only the flag can be the cause.
  r.total = 0x10;
  r.has_window = false;  // a blank check
  EXPECT_EQ(result_line(r), "Result: Write, file FW.HEX (ihex), device 27C256: OK");
}

}  // namespace
}  // namespace rw
