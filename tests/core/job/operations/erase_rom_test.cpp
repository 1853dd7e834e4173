// Erase rom on each kind of part: the EEPROMs are erased on the board; any
// other part is not, and the run says why on the detail line and fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/job/operations/operations.h"
#include "support/board_fixture.h"
#include "support/line_status.h"

namespace rw {
namespace {

class EraseRom : public test::BoardTest {};

TEST_F(EraseRom, OnlyTheEepromsAreErasedTheOtherPartsSayWhyAndFail) {
  const std::string uv =
      "Nothing was erased: this part is erased outside the programmer, a UV-EPROM under "
      "ultraviolet light; an OTP part cannot be erased at all";
  const std::string no_method =
      "Nothing was erased: the programmer has no erase method for this part (it erases the "
      "AT28C256 and AT29C256 EEPROMs only)";
  struct Case {
    int ctg;
    std::vector<std::string> notes;
    int16_t exit_code;
  };
  const Case cases[] = {
      {0, {uv}, 0},          // 2716, the first UV class
      {7, {uv}, 0},          // 27256
      {22, {uv}, 0},         // MBM274000, the last UV class
      {40, {no_method}, 0},  // 28F010: flash, no routine of its own
      {47, {}, 3},           // 28C256: erased by the chip erase
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ctg);
    fe.msgs.clear();
    fe.notes.clear();
    cx.job = JobParams{};
    cx.outcome = Outcome{};
    use_row(c.ctg);
    use_sim();
    EXPECT_EQ(cmd_erase_rom(cx), 0);
    EXPECT_EQ(fe.notes, c.notes);
    EXPECT_EQ(test::line_status(cx), c.exit_code);
    ASSERT_FALSE(fe.msgs.empty());
    EXPECT_EQ(fe.msgs.front().first, "Erase rom command \n");
    EXPECT_EQ(fe.msgs.back().first.rfind("time ", 0), 0u) << "the time comes last";
    EXPECT_EQ(sim->counters().violations(), 0u) << test::broken_rules(sim->counters());
  }
}

}  // namespace
}  // namespace rw
