/*
 * Checks how option letters and their values become job settings, what a refused option leaves
 * behind, what is cleared between commands, and the exact text of the mode list and help pages.
 * Most tests build a fresh context for one of the two programs, feed it a whole argument list or a
 * single letter with its value, and then look at the job, the front end's events and the console
 * output. A value and the flag in given that marks it as set are separate: the reset between
 * commands clears most flags but keeps the values. A refused option shows as job_error -1 and a
 * message.
 */
#include "core/job/options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/base/state/context.h"
#include "core/transfer/media/media_codes.h"
#include "support/fake_front_end.h"
#include "support/fixtures.h"

namespace rw {
namespace {

// A context wired to a scripted console and a recording front end. cx has to be declared before
// fe, which is built from it, as members are initialised in the order of declaration. cx then
// holds the addresses of its two neighbours, so a System must stay where it was built and outlive
// every use of cx.
struct System {
  explicit System(Program p, std::deque<std::string> input = {})
      : cx(p), console(std::move(input)), fe(cx) {
    cx.console = &console;
    cx.fe = &fe;
  }
  Context cx;
  test::ScriptConsole console;
  test::FakeFrontEnd fe;
};

struct OptionCase {
  const char* arg;
  std::function<bool(const JobParams&)> holds;
};

TEST(ParseOption, ValuesAndFlagsInBothPrograms) {
  // Numbers are hexadecimal. In -D1234 the low byte 34 goes to d0 and the high byte 12 to d1, so
  // -Dff leaves d1 at 0. -Y without a value means everything, 0x40000000, and a negative total
  // becomes 0, while a negative -Z offset is kept. -G800 ends up as 0x1000.
  const std::vector<OptionCase> cases = {
      {"-X100", [](const JobParams& j) { return j.top_adrs == 0x100 && j.given.top == 1; }},
      {"-x100", [](const JobParams& j) { return j.top_adrs == 0x100 && j.given.top == 1; }},
      {"-Xff", [](const JobParams& j) { return j.top_adrs == 0xFF; }},
      // File names keep their case; every other value is upper-cased.
      {"-tabc.hex",
       [](const JobParams& j) { return j.read_name == "abc.hex" && j.given.read_name == 1; }},
      {"-vOut.Bin",
       [](const JobParams& j) { return j.write_name == "Out.Bin" && j.given.write_name == 1; }},
      {"-mwr", [](const JobParams& j) { return j.exec_mode == "WR"; }},
      {"-Y", [](const JobParams& j) { return j.total_ad_n == 0x40000000 && j.given.total == 1; }},
      {"-Y-10", [](const JobParams& j) { return j.total_ad_n == 0 && j.given.total == 1; }},
      {"-Y8000", [](const JobParams& j) { return j.total_ad_n == 0x8000; }},
      {"-Z-100", [](const JobParams& j) { return j.ofst_wt == -0x100 && j.given.offset == 1; }},
      {"-G800", [](const JobParams& j) { return j.mem_size == 0x1000; }},
      {"-G200000", [](const JobParams& j) { return j.mem_size == 0x200000; }},
      {"-D1234", [](const JobParams& j) { return j.d0 == 0x34 && j.d1 == 0x12 && j.given.data; }},
      {"-Dff", [](const JobParams& j) { return j.d0 == 0xFF && j.d1 == 0; }},
      {"-A7fff", [](const JobParams& j) { return j.one_address == 0x7FFF && j.given.address; }},
      {"-S1", [](const JobParams& j) { return j.read_fmt == 1 && j.given.read_fmt == 1; }},
      {"-Sx", [](const JobParams& j) { return j.read_fmt == 40; }},
      {"-U6", [](const JobParams& j) { return j.write_fmt == 6 && j.given.write_fmt == 1; }},
      {"-I2", [](const JobParams& j) { return j.verify_fmt == 2 && j.given.verify == 1; }},
      {"-mw", [](const JobParams& j) { return j.exec_mode == "W" && j.given.mode == 1; }},
      {"-H", [](const JobParams& j) { return j.exec_mode == "HP" && j.given.mode == 1; }},
      {"-N", [](const JobParams& j) { return j.nec_mode == 1; }},
      {"-Q", [](const JobParams& j) { return j.quit_after_one == 1; }},
  };
  for (Program p : {Program::romwriter, Program::romwriter_tty}) {
    for (const auto& c : cases) {
      // A new System for each case, so that no value or flag left by an earlier option can make a
      // later check pass.
      System s(p);
      const char* args[] = {c.arg};
      apply_arguments(s.cx, args);
      EXPECT_TRUE(c.holds(s.cx.job)) << c.arg;
      EXPECT_EQ(s.cx.job.job_error, 0) << c.arg;
      EXPECT_TRUE(s.fe.messages().empty()) << c.arg;
    }
  }
}

// -S, -U and -I: one character is its code minus "0" (the binding refuses
// what names no medium); a longer value is read whole, as a decimal number,
// and anything else names no medium. The option itself never complains.
TEST(ParseOption, MediumCodesAreReadWhole) {
  struct Case {
    const char* value;
    int16_t code;
  };
  // An empty value gives 0 - 48 = -48. The x is upper-cased first, so it gives 88 - 48 = 40. 9999
  // is still read as a number and 10000 is not; without a limit, a value such as 65537 would wrap
  // to 1 in the 16-bit code and name a real medium.
  const std::vector<Case> cases = {
      {"", -48},
      {"x", 40},
      {"5", 5},
      {"10", 10},
      {"010", 10},
      {"99", 99},
      {"9999", 9999},
      {"10000", kNoMediumCode},
      {"1x", kNoMediumCode},
      {"x1", kNoMediumCode},
      {"1 ", kNoMediumCode},
      {"+1", kNoMediumCode},
      {"99999999999", kNoMediumCode},
  };
  for (Program p : {Program::romwriter, Program::romwriter_tty}) {
    for (const Case& c : cases) {
      for (const char letter : {'S', 'U', 'I'}) {
        System s(p);
        EXPECT_EQ(parse_option(s.cx, letter, c.value), 0);
        const JobParams& j = s.cx.job;
        const int16_t code = letter == 'S'   ? j.read_fmt
                             : letter == 'U' ? j.write_fmt
                                             : j.verify_fmt;
        EXPECT_EQ(code, c.code) << letter << c.value;
        EXPECT_EQ(j.job_error, 0);
        EXPECT_TRUE(s.fe.messages().empty());
      }
    }
  }
}

// Arguments are applied from left to right and each overwrites the value before it.
TEST(ParseOption, LaterOptionOverridesEarlier) {
  System s(Program::romwriter_tty);
  const char* args[] = {"-X10", "-X20"};
  apply_arguments(s.cx, args);
  EXPECT_EQ(s.cx.job.top_adrs, 0x20);
}

// The message is held without the ending that line mode adds, a space and a newline. The text for
// -K has a newline of its own, so in line mode it ends with two.
struct ErrorCase {
  const char* arg;
  const char* message;
};

TEST(ParseOption, ErrorsPrintTheirMessageAndStopTheFirstCommand) {
  const std::vector<ErrorCase> cases = {
      {"-Z12G", "Write offset input error"},
      {"-X1-2Q", "Top of file input error"},
      {"-Yzz", "Total address number input error"},
      {"-A12G", "Address input error"},
      {"-Dxyz", "Data input error"},
      {"-G1k", "Max memory input error"},
      {"-K", "Such option is not supported \n"},
  };
  for (const auto& c : cases) {
    System tty(Program::romwriter_tty);
    // The good option after the bad one shows two things: reading goes on after an error, and a
    // later success does not set job_error back to 0.
    const char* args[] = {c.arg, "-X5"};
    apply_arguments(tty.cx, args);
    EXPECT_EQ(tty.cx.job.job_error, -1) << c.arg;
    EXPECT_EQ(tty.fe.events, std::vector<std::string>{"alert:" + std::string(c.message) + " \n"})
        << c.arg;
    EXPECT_EQ(tty.cx.job.top_adrs, 5) << "later options still apply after " << c.arg;

    System full(Program::romwriter);
    apply_arguments(full.cx, args);
    EXPECT_EQ(full.cx.job.job_error, -1) << c.arg;
    // The full-screen program adds no ending to the message and follows it with a single show
    // event.
    EXPECT_EQ(full.fe.events, (std::vector<std::string>{"alert:" + std::string(c.message), "show"}))
        << c.arg;
  }
}

TEST(ParseOption, NoConfirmExistsOnlyInLineMode) {
  System tty(Program::romwriter_tty);
  EXPECT_EQ(parse_option(tty.cx, 'C', ""), 0);
  EXPECT_EQ(tty.cx.job.no_confirm, 1);

  // Here -C is handled like a letter that does not exist: the same message as for -K, a result of
  // -1, and no_confirm left at 0.
  System full(Program::romwriter);
  EXPECT_EQ(parse_option(full.cx, 'C', ""), -1);
  EXPECT_EQ(full.cx.job.no_confirm, 0);
  EXPECT_EQ(full.fe.messages(), std::vector<std::string>{"alert:Such option is not supported \n"});
}

TEST(ParseOption, ArgumentWithoutDashIsSkipped) {
  System s(Program::romwriter_tty);
  const char* args[] = {"W", "-X10"};
  apply_arguments(s.cx, args);
  // The complaint goes straight to the console and not through the front end, and job_error stays
  // 0, so a stray word does not stop the first command as a bad option does.
  EXPECT_EQ(s.console.out, "Option missing \n");
  EXPECT_EQ(s.cx.job.job_error, 0);
  EXPECT_EQ(s.cx.job.top_adrs, 0x10);
}

// Values are held in fixed-size fields: longer ones are refused whole, and a
// file name is never cut (a cut name could open another file).
TEST(ParseOption, OverlongValuesAreRefusedNotCut) {
  struct LengthCase {
    char letter;
    std::size_t fits;  // longest value accepted
  };
  for (const LengthCase& c : {LengthCase{'T', 79}, LengthCase{'V', 79}, LengthCase{'M', 5}}) {
    // Five times "a" is no mode of the list, yet it is accepted: at this point only the length of
    // a mode is checked.
    System ok(Program::romwriter_tty);
    EXPECT_EQ(parse_option(ok.cx, c.letter, std::string(c.fits, 'a')), 0) << c.letter;

    System s(Program::romwriter_tty);
    // Old values are put in place first, so that a refusal which emptied or partly overwrote a
    // field would be noticed.
    s.cx.job.read_name = "KEEP.BIN";
    s.cx.job.write_name = "KEEP.BIN";
    s.cx.job.exec_mode = "R";
    EXPECT_EQ(parse_option(s.cx, c.letter, std::string(c.fits + 1, 'a')), -1) << c.letter;
    EXPECT_EQ(s.cx.job.job_error, -1);
    EXPECT_EQ(s.cx.job.read_name, "KEEP.BIN");
    EXPECT_EQ(s.cx.job.write_name, "KEEP.BIN");
    EXPECT_EQ(s.cx.job.exec_mode, "R");
    EXPECT_EQ(s.cx.job.given.read_name + s.cx.job.given.write_name + s.cx.job.given.mode, 0);
    ASSERT_EQ(s.fe.messages().size(), 1u);
    EXPECT_NE(s.fe.messages()[0].find("too long"), std::string::npos);
  }
  System s(Program::romwriter);
  // The limit is on the length of the text, not on the number: 99 zeros and 100 zeros both mean 0,
  // but only the first is taken.
  EXPECT_EQ(parse_option(s.cx, 'X', std::string(99, '0') + ""), 0);
  EXPECT_EQ(parse_option(s.cx, 'X', std::string(100, '0')), -1);
  EXPECT_EQ(parse_option(s.cx, 'T', std::string(5000, 'x')), -1);
  EXPECT_EQ(s.cx.job.read_name, "");
}

// Converting byte by byte would turn 83 61 into 83 41, which is another character. The lead byte
// has to carry its second byte along unchanged, while the plain w after it still becomes W.
TEST(ParseOption, UpperCasingKeepsShiftJisCharactersWhole) {
  System s(Program::romwriter_tty);
  // 83 61 is katakana "ダ"; its second byte looks like "a".
  parse_option(s.cx, 'm', "\x83\x61w");
  EXPECT_EQ(s.cx.job.exec_mode, "\x83\x61W");
  // A file name is taken as given.
  parse_option(s.cx, 't', "\x83\x61x.bin");
  EXPECT_EQ(s.cx.job.read_name, "\x83\x61x.bin");
}

TEST(ResetCommandState, ClearsPerCommandStateAndKeepsLastingOptions) {
  System s(Program::romwriter_tty);
  // The failing -Z12G comes last so that the reset has a job_error of -1 to clear. The options
  // before it are all valid and raise the flags checked below.
  const char* args[] = {"-I1", "-N",  "-Q",  "-C",  "-MW", "-X10", "-Y",   "-Z1",
                        "-TA", "-VB", "-S1", "-U1", "-A1", "-D1",  "-Z12G"};
  apply_arguments(s.cx, args);
  // No option in the list sets these two flags or the error count, so they are raised by hand;
  // otherwise their checks would pass without a reset.
  s.cx.job.given.rom = 1;
  s.cx.job.given.align = 1;
  s.cx.job.err_count = 2;
  reset_command_state(s.cx);
  const GivenFlags& g = s.cx.job.given;
  // One sum covers all the flags that must be cleared. verify is left out of it because -I lasts
  // from one command to the next.
  EXPECT_EQ(g.rom + g.mode + g.read_fmt + g.write_fmt + g.read_name + g.write_name + g.top +
                g.total + g.offset + g.align + g.address + g.data,
            0);
  EXPECT_EQ(g.verify, 1);
  EXPECT_EQ(s.cx.job.job_error, 0);
  EXPECT_EQ(s.cx.job.err_count, 0);
  EXPECT_EQ(s.cx.job.nec_mode, 1);
  EXPECT_EQ(s.cx.job.quit_after_one, 1);
  EXPECT_EQ(s.cx.job.no_confirm, 1);
  EXPECT_EQ(s.cx.job.top_adrs, 0x10);  // values stay current
  EXPECT_EQ(s.cx.job.read_name, "A");
}

TEST(ShowModeList, IndentDiffersBetweenPrograms) {
  System full(Program::romwriter);
  show_mode_list(full.cx);
  EXPECT_EQ(full.console.out,
            "Exec mode  W : Write rom \n"
            "           R : Read rom \n"
            "           E : Erase chck \n"
            "           V : Verify rom \n"
            "           C : Copy file to file \n"
            "           WR: Write 1 address to rom \n"
            "           RR: Read 1 address from rom \n"
            "           ME: Memory erase(ffh) \n"
            "           FS: Full screen editer (rom, mem) \n"
            "           RD: Rom define \n"
            "           H : Help \n"
            "           Q : Quit \n");
  System tty(Program::romwriter_tty);
  show_mode_list(tty.cx);
  // The first 47 characters are the first line (26) and the second (21), enough to show the indent
  // of 7 spaces where the full-screen program has 11.
  EXPECT_EQ(tty.console.out.substr(0, 47),
            "Exec mode  W : Write rom \n"
            "       R : Read rom \n");
  // Eleven lines follow the first, each 4 spaces shorter, so the rest of the text must be of equal
  // length: 44 characters less in all.
  EXPECT_EQ(tty.console.out.size(), full.console.out.size() - 11 * 4);
}

// Writes each line read as a marker, so the test sees where the pages wait.
class MarkingConsole : public test::ScriptConsole {
 public:
  using ScriptConsole::ScriptConsole;
  // The marker goes into the same text as the pages, so one comparison covers both what is printed
  // and where it waits. It is written before the read, so a wait shows even when no input is left.
  std::optional<std::string> read_line() override {
    out += "<wait>";
    return ScriptConsole::read_line();
  }
};

TEST(ShowHelpPages, LineModePagesWaitAfterTheFirstTwo) {
  Context cx(Program::romwriter_tty);
  // One scripted line for each of the two waits. What is typed does not matter: an empty line and
  // a word both lead on to the next page, and the last page does not wait.
  MarkingConsole console({"", "anything"});
  cx.console = &console;
  show_help_pages(cx);
  EXPECT_EQ(console.out,
            "-M<exec mode> \n"
            "\t   W : Write rom \n"
            "\t   R : Read rom \n"
            "\t   E : Erase chck \n"
            "\t   V : Verify rom \n"
            "\t   C : copy file to file \n"
            "\t   WR: Write 1 address to rom \n"
            "\t   RR: Read 1 address from rom \n"
            "\t   ME: Memory erase(ffh) \n"
            "\t   FS: Full screen editer (rom, mem) \n"
            "---- hit return key ---- \n"
            "<wait>"
            "**** option ****\n"
            "-R<rom type> \n"
            "-L<aligment> \n"
            "-X<top address> \n"
            "-Y<total address noumber> \n"
            "-Z<write offset> \n"
            "-I<Verify media> \n"
            "-S<read file format> \n"
            "-T<read file name> \n"
            "-U<write file format> \n"
            "-V<write file name> \n"
            "---- hit return key ---- \n"
            "<wait>"
            "-A<address(1 address)> \n"
            "-D<data(1 address)> \n"
            "-G<memory size> \n"
            "-Q<guit(1 exec)> \n"
            "-C<not check> \n");
}

TEST(ShowHelpPages, FullScreenPages) {
  Context cx(Program::romwriter);
  MarkingConsole console;  // exhausted input: the pages do not hold up
  cx.console = &console;
  show_help_pages(cx);
  const std::string& out = console.out;
  EXPECT_EQ(out.substr(0, 15), "-m<exec mode> \n");
  // In this program the wait follows the prompt on the same line, where line mode ends the prompt
  // with a newline first. The options page also names -M again, after the first page has shown it
  // as -m.
  EXPECT_NE(out.find("(rom, mem) \n---- hit return key ----<wait>**** option ****\n"
                     "-R<rom type> \n-M<exec mode> \n-L<aligment> \n"),
            std::string::npos);
  EXPECT_NE(out.find("-V<write file name> \n---- hit return key ----<wait>"
                     "-A<address(1 address)> \n-D<data(1 address)> \n-N<NEC mode> \n"
                     "-G<memory size> \n-Q<guit(1 exec)> \n"),
            std::string::npos);
  // The full-screen pages leave out -I, although both programs accept it.
  EXPECT_EQ(out.find("-I<"), std::string::npos);
  // The last 18 characters are exactly the -Q line, so no -C line follows as in line mode; this
  // program refuses that option.
  EXPECT_EQ(out.substr(out.size() - 18), "-Q<guit(1 exec)> \n");
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

TEST(ParseOption, AlignmentOption) {
  System s(Program::romwriter_tty);
  // The lower-case e is accepted because the value is upper-cased. E1 reads elements of 4 bytes,
  // and its lane starts at byte 2 of them.
  EXPECT_EQ(parse_option(s.cx, 'L', "e1"), 0);
  EXPECT_EQ(s.cx.job.given.align, 1);
  EXPECT_EQ(s.cx.job.elmnt_rd, 4);
  EXPECT_EQ(s.cx.job.rd_pos, 2);

  System bad(Program::romwriter_tty);
  // D has two lanes, 0 and 1, so D2 is one past the last. The refusal gives two messages, first
  // one about the alignment itself and then the alert for the option.
  EXPECT_EQ(parse_option(bad.cx, 'L', "D2"), -1);
  EXPECT_EQ(bad.cx.job.job_error, -1);
  EXPECT_EQ(bad.fe.messages(),
            (std::vector<std::string>{"msg:almnt error \n", "alert:Alignmnt input error \n"}));

  // An empty value lists the modes, sets the flag and changes no alignment.
  System empty(Program::romwriter_tty);
  // The result is 0, so asking for the list does not count as an error. elmnt_rd keeps the 0 of a
  // fresh job.
  EXPECT_EQ(parse_option(empty.cx, 'L', ""), 0);
  EXPECT_EQ(empty.cx.job.given.align, 1);
  EXPECT_EQ(empty.cx.job.elmnt_rd, 0);
  EXPECT_EQ(empty.fe.messages().size(), 8u);
}

}  // namespace
}  // namespace rw
