#include "core/job/command_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/services/board_port.h"
#include "core/base/services/job_observer.h"
#include "core/base/state/context.h"
#include "core/job/operations/operation_table.h"
#include "core/job/options.h"
#include "support/config_fixture.h"
#include "support/fake_front_end.h"
#include "support/fixtures.h"

namespace rw {
namespace {

using Events = std::vector<std::string>;

// A board that answers every read with FFh, so that timer waits end at once.
class IdlePort : public BoardPort {
 public:
  void out(uint8_t, uint8_t) override {}
  uint8_t in(uint8_t) override { return 0xFF; }
};

// The operations are refused at their confirmation (the single-address ones
// have none and run against the idle board); the loop's own events stay.
struct System {
  System(Program p, std::deque<std::string> commands) : cx(p), fe(cx, std::move(commands)) {
    cx.console = &console;
    cx.fe = &fe;
    cx.port = &port;
    fe.confirm_answer = false;
    // romwriter saves the job values into the catalogue when it leaves.
    test::write_file("ROM.CFG", test::rom_cfg({}));
  }
  // The events of the loop without those of the operations it ran: their
  // questions, confirmations, messages and the fe_show calls that are not
  // the loop's own (which the pause follows at once).
  Events loop_events() const {
    Events out;
    const Events& ev = fe.events;
    for (std::size_t i = 0; i < ev.size(); ++i) {
      const std::string& e = ev[i];
      const bool question = e.rfind("ask_", 0) == 0 && e != "ask_command";
      const bool message = (e.rfind("msg:", 0) == 0 || e.rfind("alert:", 0) == 0) &&
                           e.find("Memory size") == std::string::npos &&
                           e.find("Illegal mode setting") == std::string::npos;
      const bool op_show = e == "show" && (i + 1 == ev.size() || ev[i + 1] != "pause");
      if (question || message || op_show || e.rfind("confirm:", 0) == 0) continue;
      out.push_back(e);
    }
    return out;
  }
  test::TempWorkDir dir;
  Context cx;
  test::ScriptConsole console;
  test::FakeFrontEnd fe;
  IdlePort port;
};

TEST(CommandTable, EachProgramKnowsItsOwnCommands) {
  struct Row {
    const char* mode;
    Command full;
    Command tty;
  };
  const std::vector<Row> rows = {
      {"W", Command::operation, Command::operation},
      {"RE", Command::operation, Command::operation},
      {"ME", Command::operation, Command::operation},
      {"FS", Command::hex_editor, Command::illegal},
      {"RD", Command::rom_define, Command::illegal},
      {"PC", Command::param_change, Command::illegal},
      {"RP", Command::illegal, Command::list_devices},
      {"HP", Command::help_pages, Command::help_pages},
      {"H", Command::mode_list, Command::mode_list},
      {"HELLO", Command::mode_list, Command::mode_list},
      {"", Command::mode_list, Command::mode_list},
      {"Q", Command::quit, Command::quit},
      {"QQ", Command::illegal, Command::illegal},
      {"X", Command::illegal, Command::illegal},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(classify_command(Program::romwriter, r.mode), r.full) << r.mode;
    EXPECT_EQ(classify_command(Program::romwriter_tty, r.mode), r.tty) << r.mode;
  }
  std::vector<std::string> modes;
  for (const auto& e : operation_table()) modes.emplace_back(e.mode);
  EXPECT_EQ(modes, (std::vector<std::string>{"W", "R", "E", "RE", "V", "C", "WR", "RR", "ME"}));
}

TEST(CommandLoop, FullScreenPausesAfterEachOperationOnly) {
  System s(Program::romwriter, {"W", "FS", "RD", "PC", "HP", "H", "RP", "ME", "Q"});
  command_loop(s.cx);
  const Events expected = {
      "clear_screen", "msg:Memory size = 00100000",
      "cursor_hide",  "ask_command",
      "show",         "pause",
      "msg_hide",                                    // W
      "ask_command",  "hex_editor",                  // FS
      "ask_command",  "rom_define",                  // RD
      "ask_command",  "param_change",                // PC
      "ask_command",                                 // HP: help pages on stdout
      "ask_command",                                 // H: mode list on stdout
      "ask_command",  "alert:Illegal mode setting",  // RP is line mode only
      "ask_command",  "show",
      "pause",        "msg_hide",  // ME
      "ask_command",  "clear_screen",
      "cursor_show",  // Q
  };
  EXPECT_EQ(s.loop_events(), expected);
  EXPECT_NE(s.console.out.find("**** option ****"), std::string::npos);
  EXPECT_NE(s.console.out.find("Exec mode  W : Write rom \n"), std::string::npos);
}

TEST(CommandLoop, EveryOperationIsFollowedByThePause) {
  for (const auto& op : operation_table()) {
    System s(Program::romwriter, {std::string(op.mode)});
    command_loop(s.cx);
    const Events ev = s.loop_events();
    const Events tail(ev.begin() + 3, ev.end());
    EXPECT_EQ(tail, (Events{"ask_command", "show", "pause", "msg_hide", "ask_command",
                            "clear_screen", "cursor_show"}))
        << op.mode;
  }
}

TEST(CommandLoop, LineModeHasNoPauseAndNoScreen) {
  System s(Program::romwriter_tty, {"W", "FS", "RP", "Q"});
  command_loop(s.cx);
  EXPECT_EQ(s.loop_events(), (Events{"ask_command", "ask_command", "alert:Illegal mode setting \n",
                                     "ask_command", "list_devices", "ask_command"}));
}

TEST(CommandLoop, QuitAfterOneLeavesAfterTheGivenCommand) {
  for (Program p : {Program::romwriter, Program::romwriter_tty}) {
    System s(p, {"W"});
    const char* args[] = {"-Q", "-MW", "-Z12G"};  // the command fails, still only one runs
    apply_arguments(s.cx, args);
    s.fe.events.clear();
    command_loop(s.cx);
    const Events ev = s.loop_events();
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "ask_command"), 0);
    if (p == Program::romwriter) {
      EXPECT_EQ(ev, (Events{"clear_screen", "msg:Memory size = 00100000", "cursor_hide", "show",
                            "pause", "msg_hide", "clear_screen", "cursor_show"}));
    } else {
      EXPECT_TRUE(ev.empty());
    }
  }
}

TEST(CommandLoop, GivenCommandRunsFirstThenTheMenuAsks) {
  System s(Program::romwriter_tty, {"X", "Q"});
  const char* args[] = {"-MV", "-X10"};
  apply_arguments(s.cx, args);
  command_loop(s.cx);
  EXPECT_EQ(s.loop_events(),
            (Events{"ask_command", "alert:Illegal mode setting \n", "ask_command"}));
  EXPECT_EQ(s.cx.job.given.top, 0);  // options apply to the first command only
  EXPECT_EQ(s.cx.job.top_adrs, 0x10);
}

// What the observer (the result line, the job log) sees when the operation
// ends.
class OutcomeSeen : public JobObserver {
 public:
  void operation_ended(Context& cx) override {
    output_failed.push_back(cx.outcome.has(Cause::output_failed));
    exit_code.push_back(cx.job.exit_code);
    failures.push_back(cx.outcome.failures());
  }
  std::vector<bool> output_failed;
  std::vector<int16_t> exit_code;
  std::vector<std::vector<Failure>> failures;  // the outcome as the operation ended
};

TEST(CommandLoop, AnOperationEndsFailedOnceStandardOutputHasFailed) {
  for (const bool failed : {false, true}) {
    System s(Program::romwriter_tty, {"ME", "Q"});
    OutcomeSeen seen;
    s.cx.observer = &seen;
    if (failed) s.console.output_failure = "standard output: No space left on device";
    command_loop(s.cx);
    ASSERT_EQ(seen.output_failed.size(), 1u);
    EXPECT_EQ(seen.output_failed[0], failed);
    // romwriter_tty's status: 0 a failure, 3 nothing ran (ME is refused at
    // its confirmation).
    EXPECT_EQ(seen.exit_code[0], failed ? 0 : 3);
    if (failed) {
      ASSERT_EQ(seen.failures[0].size(), 1u);
      EXPECT_EQ(seen.failures[0][0].reason, "standard output: No space left on device");
    }
  }
}

TEST(CommandLoop, QuitAfterOneWithAnIllegalCommand) {
  System s(Program::romwriter_tty, {});
  const char* args[] = {"-Q", "-MZZ"};
  apply_arguments(s.cx, args);
  command_loop(s.cx);
  EXPECT_EQ(s.fe.events, (Events{"alert:Illegal mode setting \n"}));
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// romwriter keeps the job values in the catalogue when it leaves, by "Q" or
// after the single command of -Q; romwriter_tty never writes the catalogue.
TEST(CommandLoop, OnlyFullScreenSavesTheJobWhenLeaving) {
  struct Case {
    Program program;
    bool quit_after_one;
    bool saved;
  };
  for (const Case& c :
       {Case{Program::romwriter, false, true}, Case{Program::romwriter, true, true},
        Case{Program::romwriter_tty, false, false}, Case{Program::romwriter_tty, true, false}}) {
    System s(c.program, {"Q"});
    const std::string before = test::read_file("ROM.CFG");
    s.cx.job.top_adrs = 0x1234;
    if (c.quit_after_one) {
      s.cx.job.quit_after_one = 1;
      s.cx.job.given.mode = 1;
      s.cx.job.exec_mode = "H";
    }
    command_loop(s.cx);
    const std::string after = test::read_file("ROM.CFG");
    EXPECT_EQ(after.find("00001234") != std::string::npos, c.saved);
    if (!c.saved) {
      EXPECT_EQ(after, before);
    }
  }
}

}  // namespace
}  // namespace rw
