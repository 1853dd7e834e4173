// The fixed order of each operation's questions and texts in both programs,
// up to the confirmation (refused here, so nothing runs), and the "Exit"
// path after a failed question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/services/board_port.h"
#include "core/base/state/context.h"
#include "core/job/operations/operations.h"
#include "support/fake_front_end.h"

namespace rw {
namespace {

using Events = std::vector<std::string>;

// Answers every read with FFh, so that timer waits end at once.
class IdlePort : public BoardPort {
 public:
  void out(uint8_t, uint8_t) override {}
  uint8_t in(uint8_t) override { return 0xFF; }
};

struct Sequence {
  int (*run)(Context&);
  Program program;
  Events events;          // up to the refused confirmation
  const char* exit_text;  // the alert after a failed question; nullptr: none
};

Events run(const Sequence& s, bool failed_before) {
  Context cx(s.program);
  test::FakeFrontEnd fe(cx);
  IdlePort port;
  cx.fe = &fe;
  cx.port = &port;
  fe.confirm_answer = false;
  cx.device.setup.max_ad = 0x7FFF;
  cx.job.elmnt_rd = cx.job.elmnt_wt = 1;
  cx.job.one_address = 0x8000;  // beyond the device: the single-address commands stop there
  if (failed_before) cx.job.job_error = -1;
  s.run(cx);
  return fe.events;
}

TEST(OperationSequences, QuestionsTextsAndConfirmationInTheirFixedOrder) {
  using P = Program;
  const auto tty = P::romwriter_tty;
  const auto full = P::romwriter;
  const std::vector<Sequence> table = {
      {cmd_write,
       full,
       {"msg:Write command", "ask_read_medium", "ask_device", "show", "ask_alignment", "ask_top",
        "ask_total", "ask_offset", "confirm:Write command ok? {enter}"},
       "alert:Exit"},
      {cmd_write,
       tty,
       {"msg:Write command \n", "ask_device", "ask_read_medium", "ask_alignment", "ask_top",
        "ask_total", "ask_offset", "confirm:Write start ok? Yes:{ENTER}/No:{N}"},
       "alert:Exit error input \n"},
      {cmd_read,
       tty,
       {"msg:Read command \n", "ask_device", "show", "ask_write_medium", "ask_alignment", "ask_top",
        "ask_total", "ask_offset", "confirm:Read start ok? Yes:{ENTER}/No:{N}"},
       "alert:Exit error input \n"},
      {cmd_verify,
       full,
       {"msg:Verify command", "ask_read_medium", "ask_verify_medium", "ask_alignment", "ask_top",
        "ask_total", "ask_offset", "confirm:Verify command ok? {enter}"},
       "alert:Exit"},
      {cmd_copy,
       tty,
       {"msg:Copy command \n", "ask_read_medium", "ask_write_medium", "ask_alignment", "ask_top",
        "ask_total", "ask_offset", "confirm:Copy start ok? Yes:{ENTER}/No:{N}"},
       "alert:Exit error input \n"},
      {cmd_erase_check,
       full,
       {"msg:Erase check ", "ask_device", "show", "ask_top", "ask_total",
        "confirm:Erase check ok? {enter}"},
       "alert:Exit"},
      {cmd_erase_check,
       tty,
       {"msg:Erase check \n", "ask_device", "show", "ask_top", "ask_total",
        "confirm:Erase check start ok? Yes:{ENTER}/No:{N}"},
       "alert:Exit \n"},
      {cmd_erase_rom,
       tty,
       {"msg:Erase rom command \n", "ask_device", "show",
        "confirm:Erase rom start ok? Yes:{ENTER}/No:{N}"},
       "alert:Exit error input \n"},
      {cmd_mem_erase,
       full,
       {"msg:Erase command", "ask_top", "ask_total", "ask_data",
        "confirm:Memory erase ok? {enter}"},
       "alert:Exit"},
      {cmd_mem_erase,
       tty,
       {"msg:Memory erase command \n", "ask_top", "ask_total", "ask_data",
        "confirm:Memory erase ok? Yes:{ENTER}/No:{N}"},
       "alert:Exit error input \n"},
      // The single-address commands check the address before anything else.
      {cmd_write1, tty, {"ask_device", "ask_address", "alert:Address over \n"}, nullptr},
      {cmd_read1,
       full,
       {"ask_device", "ask_address", "alert:Address over ", "alert:input address = 8000  ",
        "alert:rom max address = 7fff "},
       nullptr},
  };
  for (const Sequence& s : table) {
    EXPECT_EQ(run(s, false), s.events) << s.events.front();
    if (s.exit_text == nullptr) continue;
    // After a failed question: no question reaches the front end, the other
    // steps stay, then "Exit" and no confirmation.
    Events failed;
    for (auto e = s.events.begin(); e != s.events.end() - 1; ++e) {
      if (e->rfind("ask_", 0) != 0) failed.push_back(*e);
    }
    failed.push_back(s.exit_text);
    EXPECT_EQ(run(s, true), failed) << s.events.front();
  }
}

}  // namespace
}  // namespace rw
