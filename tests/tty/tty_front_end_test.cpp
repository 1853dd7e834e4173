/*
 * Feeds scripted answers to the line-mode questions and checks the return value, the job
 * parameters they set and the exact text printed. Answers go from the scripted console through an
 * ask function into cx.job; they are not echoed, so a prompt and the message after it stand side
 * by side in the output. A refused answer returns -1 and sets job_error, which holds back later
 * questions asked through ask() until reset_command_state. Reading past the last queued line
 * throws ProgramExit, so a test that queues nothing also shows that nothing was read.
 */
#include "tty/tty_front_end.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/base/services/program_exit.h"
#include "core/base/text/sjis.h"
#include "core/job/questions.h"
#include "support/config_fixture.h"
#include "support/fixtures.h"

namespace rw {
namespace {

// cx is declared before fe because fe is constructed from it. cx then points back at console and
// fe, so the object has to stay where it was built. No catalogue is loaded here.
struct Tty {
  explicit Tty(std::deque<std::string> input = {}) : console(std::move(input)), fe(cx) {
    cx.console = &console;
    cx.fe = &fe;
  }
  Context cx{Program::romwriter_tty};
  test::ScriptConsole console;
  TtyFrontEnd fe;
};

// Compared whole, prompt included, so even the blank before each newline counts.
const std::string kMenu =
    "\nCommand \n  1: Write rom \n  2: Read rom \n  3: Erase chck \n  4: Erase rom \n"
    "  5: Verify rom \n  6: Copy file to file \n  7: Write 1 address to rom \n"
    "  8: Read 1 address from rom \n  9: Memory erase(ffh) \n  H: Help message \n"
    "  R: Rom type \n  Q: Quit \nExec mode input = ";

// "10" gives W like "1" because the rest of the answer is ignored; letters are taken in either
// case.
TEST(TtyAskCommand, FirstCharacterSelectsTheCommand) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1", "W"},  {"10", "W"}, {"2", "R"},  {"3", "E"},  {"4", "RE"},
      {"5", "V"},  {"6", "C"},  {"7", "WR"}, {"8", "RR"}, {"9", "ME"},
      {"h", "HP"}, {"H", "HP"}, {"r", "RP"}, {"q", "Q"},  {"Quit", "Q"},
  };
  for (const auto& [answer, mode] : cases) {
    Tty t({answer});
    EXPECT_EQ(t.fe.ask_command(), 0);
    EXPECT_EQ(t.cx.job.exec_mode, mode) << answer;
    EXPECT_EQ(t.console.out, kMenu);
  }
}

// Three refused answers (empty, x, 0) give three messages and four menus; the q ends the loop.
TEST(TtyAskCommand, UnknownAnswerRepeatsTheWholeMenu) {
  Tty t({"", "x", "0", "q"});
  t.fe.ask_command();
  EXPECT_EQ(t.cx.job.exec_mode, "Q");
  const std::string missing = "Command missing \n";
  EXPECT_EQ(t.console.out, kMenu + missing + kMenu + missing + kMenu + missing + kMenu);
}

// Asked through ask(), with no line queued: a question that was put after all would end in
// ProgramExit instead of returning 0.
TEST(TtyAskCommand, SkippedWhileTheCommandIsGiven) {
  Tty t;
  t.cx.job.given.mode = 1;
  t.cx.job.exec_mode = "W";
  EXPECT_EQ(ask(t.cx, Question::command), 0);
  EXPECT_EQ(t.console.out, "");
  EXPECT_EQ(t.cx.job.exec_mode, "W");
}

// An exhausted standard input ends the program at whatever prompt waits, with
// the exit status the program has reached, as the command "Q" would.
TEST(TtyEndOfInput, EveryPromptEndsTheProgramWithItsStatus) {
  // Each entry runs on its own Tty with an empty console. Entries that add a line first use it up
  // on one prompt, so that the input runs out at the repeated prompt.
  const std::vector<std::pair<const char*, std::function<void(Tty&)>>> prompts = {
      {"command", [](Tty& t) { t.fe.ask_command(); }},
      {"command after a bad answer",
       [](Tty& t) {
         t.console.add_line("z");
         t.fe.ask_command();
       }},
      {"device", [](Tty& t) { t.fe.ask_device(); }},
      {"read medium", [](Tty& t) { t.fe.ask_read_medium(); }},
      {"write medium", [](Tty& t) { t.fe.ask_write_medium(); }},
      {"verify medium", [](Tty& t) { t.fe.ask_verify_medium(); }},
      {"alignment", [](Tty& t) { t.fe.ask_alignment(); }},
      {"alignment after the list",
       [](Tty& t) {
         t.console.add_line("");
         t.fe.ask_alignment();
       }},
      {"top", [](Tty& t) { t.fe.ask_top(); }},
      {"total", [](Tty& t) { t.fe.ask_total(); }},
      {"offset", [](Tty& t) { t.fe.ask_offset(); }},
      {"address", [](Tty& t) { t.fe.ask_address(); }},
      {"data", [](Tty& t) { t.fe.ask_data(); }},
      {"confirmation", [](Tty& t) { t.fe.fe_confirm("Write start ok? Yes:{ENTER}/No:{N}"); }},
      {"device list",
       [](Tty& t) {
         // The list reads the catalogue: an empty one in a scratch directory.
         test::TempWorkDir dir;
         test::write_file("ROM.CFG", test::rom_cfg({}));
         t.fe.list_devices();
       }},
  };
  for (const auto& [name, run] : prompts) {
    Tty t;
    // A status set by hand, so that the 5 in the exception can only have come from the job.
    t.cx.job.exit_code = 5;
    try {
      run(t);
      ADD_FAILURE() << name << ": returned on an exhausted input";
    } catch (const ProgramExit& e) {
      EXPECT_EQ(e.status, 5) << name;
    }
  }
}

// Only the first character decides: " n" begins with a blank and so confirms, as the empty answer
// does. The braces of the prompt are printed as they stand.
TEST(TtyConfirm, OnlyAnAnswerBeginningWithNRefuses) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", true}, {"y", true}, {"yes", true}, {" n", true}, {"n", false}, {"No", false}};
  for (const auto& [answer, result] : cases) {
    Tty t({answer});
    EXPECT_EQ(t.fe.fe_confirm("Copy start ok? Yes:{ENTER}/No:{N}"), result) << answer;
    EXPECT_EQ(t.console.out, "Copy start ok? Yes:{ENTER}/No:{N}");
  }
  Tty t;  // -C: no question, no input needed
  t.cx.job.no_confirm = 1;
  EXPECT_TRUE(t.fe.fe_confirm("Copy start ok? Yes:{ENTER}/No:{N}"));
  EXPECT_EQ(t.console.out, "");
}

// The tone leaves no trace in the text, and fe_show and fe_pause add nothing to it.
TEST(TtyMessages, PrintedAtOnceAsGiven) {
  Tty t;
  t.fe.fe_msg("Write command \n", Tone::normal);
  t.fe.fe_msg("Exit error input \n", Tone::alert);
  t.fe.fe_show();
  t.fe.fe_pause();
  EXPECT_EQ(t.console.out, "Write command \nExit error input \n");
}

// Leading blanks and tabs are skipped, a sign is taken, and reading stops at the first other
// character; no digits give 0. Values are held to the 16-bit signed range rather than wrapped:
// 65537 gives 32767, where wrapping would give 1.
TEST(TtyMenuNumber, DecimalPrefix) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"", 0},
      {"3", 3},
      {" 3", 3},
      {"\t 7x", 7},
      {"10", 10},
      {"-2", -2},
      {"+4", 4},
      {"abc", 0},
      {"1 2", 1},
      {"99999999999999999999", 32767},
      {"-99999999999", -32768},
      {"65537", 32767},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(menu_number(text), value) << text;
}

// One row for each hexadecimal question, so that the tests below run the same checks on all four.
// The error text is kept without the blank and newline that the tests append.
struct HexPrompt {
  const char* name;
  Question question;  // asked through the core, as the operations ask it
  const char* prompt;
  const char* error;
  std::function<int32_t(const JobParams&)> field;
};

const std::vector<HexPrompt>& hex_prompts() {
  static const std::vector<HexPrompt> p = {
      {"top", Question::top, "Top address (file,rom,mem) = ", "Top of file input error",
       [](const JobParams& j) { return j.top_adrs; }},
      {"offset", Question::offset, "Write or verify offset = ", "Write offset input error",
       [](const JobParams& j) { return j.ofst_wt; }},
      {"address", Question::address, "Address = ", "Address input error",
       [](const JobParams& j) { return j.one_address; }},
      {"total", Question::total, "Total address number = ", "Total address number input error",
       [](const JobParams& j) { return j.total_ad_n; }},
  };
  return p;
}

// The digits read before the G are stored although the question fails: 1f reaches the field as
// 1Fh. A caller has to go by the result or job_error, not by whether the field changed.
TEST(TtyHexPrompts, BadCharacterKeepsTheDigitsBeforeIt) {
  for (const HexPrompt& h : hex_prompts()) {
    Tty t({"1fG"});
    EXPECT_EQ(ask(t.cx, h.question), -1) << h.name;
    EXPECT_EQ(t.cx.job.job_error, -1);
    EXPECT_EQ(h.field(t.cx.job), 0x1F) << h.name;
    EXPECT_EQ(t.console.out, std::string(h.prompt) + h.error + " \n");
  }
}

// Only the length is at fault here, since the value 1 is a plain hexadecimal number.
TEST(TtyHexPrompts, OverlongAnswerIsRefused) {
  for (const HexPrompt& h : hex_prompts()) {
    Tty t({std::string(39, '0') + "1"});  // 40 characters: would read as 1 if cut
    EXPECT_EQ(ask(t.cx, h.question), -1) << h.name;
    EXPECT_EQ(t.cx.job.job_error, -1);
    EXPECT_EQ(t.console.out, std::string(h.prompt) + h.error + " \n");
  }
}

// Both cases leave the queued 5 unread but differ in the result: -1 after a failure, 0 when the
// value was given.
TEST(TtyHexPrompts, SkippedAfterAFailureOrWhenGiven) {
  for (const HexPrompt& h : hex_prompts()) {
    Tty failed({"5"});
    failed.cx.job.job_error = -1;
    EXPECT_EQ(ask(failed.cx, h.question), -1) << h.name;
    EXPECT_EQ(failed.console.out, "");

    Tty given({"5"});
    // All four flags are set together because the same body serves every row of the table.
    given.cx.job.given.top = given.cx.job.given.total = given.cx.job.given.offset =
        given.cx.job.given.address = 1;
    EXPECT_EQ(ask(given.cx, h.question), 0) << h.name;
    EXPECT_EQ(given.console.out, "");
  }
}

// An empty answer stands for 40000000h. Nine digits are not refused: 123456789h keeps its low 32
// bits, 23456789h.
TEST(TtyAskTotal, EmptyMeansEverythingAndNegativeIsZero) {
  const std::vector<std::pair<std::string, int32_t>> cases = {
      {"", 0x40000000}, {"-5", 0}, {"7fff", 0x7FFF}, {"123456789", 0x23456789}};
  for (const auto& [answer, value] : cases) {
    Tty t({answer});
    EXPECT_EQ(t.fe.ask_total(), 0) << answer;
    EXPECT_EQ(t.cx.job.total_ad_n, value) << answer;
  }
}

// The prompt and the echo of the value both begin with "Address = ", hence the doubled words.
TEST(TtyAskAddressAndData, EchoTheirValues) {
  Tty a({"7fff"});
  EXPECT_EQ(a.fe.ask_address(), 0);
  EXPECT_EQ(a.cx.job.one_address, 0x7FFF);
  EXPECT_EQ(a.console.out, "Address = Address = 7fff \n");

  // The low byte goes to d0 and the high byte to d1: 1234h gives 34h and 12h.
  Tty d({"1234"});
  EXPECT_EQ(d.fe.ask_data(), 0);
  EXPECT_EQ(d.cx.job.d0, 0x34);
  EXPECT_EQ(d.cx.job.d1, 0x12);
  EXPECT_EQ(d.console.out, "Data = Data d0=34 d1=12 \n");

  Tty small({"5"});
  // A value of one digit is padded with a blank to two columns.
  small.fe.ask_data();
  EXPECT_EQ(small.console.out, "Data = Data d0= 5 d1= 0 \n");

  // -1 is not split into two FFh bytes: d0 holds -1, printed as ffff, and d1 is 0.
  Tty negative({"-1"});
  negative.fe.ask_data();
  EXPECT_EQ(negative.cx.job.d0, -1);
  EXPECT_EQ(negative.console.out, "Data = Data d0=ffff d1= 0 \n");

  Tty bad({"x"});
  EXPECT_EQ(bad.fe.ask_data(), -1);
  EXPECT_EQ(bad.console.out, "Data = Data input error \n");
}

// The output begins and ends with the 8 characters of the prompt, with the list of modes between
// them.
TEST(TtyAskAlignment, EmptyAnswerListsTheModesAndAsksAgain) {
  Tty t({"", "e1"});
  EXPECT_EQ(t.fe.ask_alignment(), 0);
  EXPECT_EQ(t.cx.job.elmnt_rd, 4);
  EXPECT_EQ(t.console.out.substr(0, 8), "Almnt = ");
  EXPECT_NE(t.console.out.find("a: 8bit mpu   8bit  \n"), std::string::npos);
  EXPECT_EQ(t.console.out.substr(t.console.out.size() - 8), "Almnt = ");

  // A bad mode prints two messages, one line each, and is not asked again, unlike the empty
  // answer.
  Tty bad({"d2"});
  EXPECT_EQ(bad.fe.ask_alignment(), -1);
  EXPECT_EQ(bad.cx.job.job_error, -1);
  EXPECT_EQ(bad.console.out, "Almnt = almnt error \nAlignmnt input error \n");

  Tty given({"x"});
  given.cx.job.given.align = 1;
  EXPECT_EQ(ask(given.cx, Question::alignment), 0);
  EXPECT_EQ(given.console.out, "");
}

TEST(TtyAskVerifyMedium, OnlyRomOrMemoryVerify) {
  Tty t({"3"});
  EXPECT_EQ(t.fe.ask_verify_medium(), -1);
  EXPECT_EQ(t.cx.job.job_error, -1);
  EXPECT_EQ(t.console.out, sjis("\nベリファイ媒体 \n") +
                               " 1:Rom verify \n 2:Memory verify \n Input = "
                               "This verify type is not exist \n \n");

  // A medium given with -I is checked as well, without the menu.
  Tty given;
  given.cx.job.given.verify = 1;
  given.cx.job.verify_fmt = 5;
  EXPECT_EQ(given.fe.ask_verify_medium(), -1);
  EXPECT_EQ(given.console.out, "This verify type is not exist \n \n");
  // The job never started: a refused parameter, in the message's words.
  ASSERT_EQ(given.cx.outcome.failures().size(), 1u);
  EXPECT_EQ(given.cx.outcome.failures()[0].cause, Cause::refused_parameter);
  // The recorded reason is the printed message without its trailing blanks and newlines.
  EXPECT_EQ(given.cx.outcome.failures()[0].reason, "This verify type is not exist");

  // One line is enough: memory verify asks for no device, or the input would run out.
  Tty memory({"2"});
  EXPECT_EQ(memory.fe.ask_verify_medium(), 0);
  EXPECT_EQ(memory.cx.job.verify_fmt, 2);
}

// The leading blank is skipped as in menu_number, and medium 3 needs no file name, so no second
// line is queued.
TEST(TtyAskReadMedium, MenuAndFileName) {
  Tty memory({" 3"});
  EXPECT_EQ(memory.fe.ask_read_medium(), 0);
  EXPECT_EQ(memory.cx.job.read_fmt, 3);
  EXPECT_EQ(memory.console.out,
            sjis("\nリード媒体 \n") + " 1:Binary \n 2:S format  \n 3:Memory \n 4:Intel hex \n" +
                sjis(" 5:拡張intel hex \n") + " 6:Intel hex 32 \n 7:Rom \n Input = ");

  Tty file({"1", "Image.bin"});
  EXPECT_EQ(file.fe.ask_read_medium(), 0);
  EXPECT_EQ(file.cx.job.read_fmt, 1);
  EXPECT_EQ(file.cx.job.read_name, "Image.bin");  // as typed
  // The last 23 characters are the file name prompt; nothing is printed after the name is taken.
  EXPECT_EQ(file.console.out.substr(file.console.out.size() - 23), "Input read file name = ");

  // The format and the name have a flag each; with both set, neither the menu nor the name prompt
  // appears.
  Tty given({"ignored"});
  given.cx.job.given.read_fmt = 1;
  given.cx.job.given.read_name = 1;
  given.cx.job.read_fmt = 1;
  given.cx.job.read_name = "A.BIN";
  EXPECT_EQ(given.fe.ask_read_medium(), 0);
  EXPECT_EQ(given.console.out, "");
}

// Unlike the read menu, this one has no entry 7 for the rom.
TEST(TtyAskWriteMedium, MenuAndFileName) {
  Tty t({"4", "out.hex"});
  EXPECT_EQ(t.fe.ask_write_medium(), 0);
  EXPECT_EQ(t.cx.job.write_fmt, 4);
  EXPECT_EQ(t.cx.job.write_name, "out.hex");
  EXPECT_EQ(t.console.out, sjis("\nライト媒体 \n") +
                               " 1:Binary \n 2:S format  \n 3:Memory \n 4:Intel hex \n" +
                               sjis(" 5:拡張intel hex \n") +
                               " 6:Intel hex 32 \n Input = Input write file name = ");
}

// The file name buffer holds 79 characters; a longer name is refused whole,
// never cut to another name.
TEST(TtyFileNames, OverlongNameIsRefused) {
  Tty fits({"1", std::string(79, 'a')});
  EXPECT_EQ(fits.fe.ask_read_medium(), 0);
  EXPECT_EQ(fits.cx.job.read_name, std::string(79, 'a'));

  Tty t({"1", std::string(80, 'a')});
  // An earlier name is put in place to show that a refusal leaves the field untouched.
  t.cx.job.read_name = "OLD.BIN";
  EXPECT_EQ(t.fe.ask_read_medium(), -1);
  EXPECT_EQ(t.cx.job.job_error, -1);
  EXPECT_EQ(t.cx.job.read_name, "OLD.BIN");
  EXPECT_NE(t.console.out.find("File name too long"), std::string::npos);

  Tty w({"1", std::string(300, 'b')});
  EXPECT_EQ(w.fe.ask_write_medium(), -1);
  EXPECT_EQ(w.cx.job.write_name, "");
}

}  // namespace
}  // namespace rw

#include "core/job/options.h"

namespace rw {
namespace {

// A bad option stops the first command at its first question; the command
// after it asks normally.
TEST(TtyOptionError, FirstCommandEndsAtItsFirstQuestion) {
  // The queued 10 has to survive three refused questions; it is read by the top question after the
  // reset.
  Tty t({"10"});
  const char* args[] = {"-Z12G"};
  apply_arguments(t.cx, args);
  // Drops whatever the options printed, so that the checks below see only the output of the
  // questions.
  t.console.out.clear();
  EXPECT_EQ(ask(t.cx, Question::device), -1);
  EXPECT_EQ(ask(t.cx, Question::read_medium), -1);
  EXPECT_EQ(ask(t.cx, Question::top), -1);
  EXPECT_EQ(t.console.out, "");
  // Clears the failure left by the bad option; without it the top question would be refused like
  // the three before it.
  reset_command_state(t.cx);
  EXPECT_EQ(ask(t.cx, Question::top), 0);
  EXPECT_EQ(t.console.out, "Top address (file,rom,mem) = ");
  EXPECT_EQ(t.cx.job.top_adrs, 0x10);
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// An empty answer counts as number 0, which is refused after the menu with a message and no second
// try.
TEST(TtyMediaBinding, NumbersOutsideTheTableFailInTheBinding) {
  Tty empty({""});
  EXPECT_EQ(empty.fe.ask_read_medium(), -1);
  EXPECT_EQ(empty.cx.job.job_error, -1);
  const std::string& out = empty.console.out;
  EXPECT_EQ(out.substr(out.size() - 39), " Input = Read file format input error \n");

  // The number is refused before a file name is asked, so one line is enough.
  Tty write({"0"});
  EXPECT_EQ(write.fe.ask_write_medium(), -1);
  EXPECT_NE(write.console.out.find("Write file format input error \n"), std::string::npos);
  EXPECT_EQ(write.console.out.find("Input write file name"), std::string::npos);

  // The write menu shows 1 to 6, but the whole table is accepted: 10 is the hex dump.
  Tty dump({"10", "ignored"});
  EXPECT_EQ(dump.fe.ask_write_medium(), 0);
  EXPECT_EQ(dump.cx.job.write_fmt, 10);

  // A read medium given on the command line is bound as well.
  Tty given;
  given.cx.job.given.read_fmt = 1;
  given.cx.job.read_fmt = 40;  // -Sx
  // No line is queued and no name is given: the refusal has to come before the file name prompt,
  // or ProgramExit would be thrown.
  EXPECT_EQ(given.fe.ask_read_medium(), -1);
  EXPECT_EQ(given.console.out, "Read file format input error \n");
}

}  // namespace
}  // namespace rw
