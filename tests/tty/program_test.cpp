// romwriter_tty as a program: arguments, standard input, output and exit
// status, run in a scratch directory holding a copy of the example workspace.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Each instance is a scratch directory of its own, not entered by the test process, so paths into
// it go through dir().
class Workspace {
 public:
  const fs::path& dir() const { return tmp_.path(); }

 private:
  rw::test::TempDir tmp_{{.enter = false, .examples = true}};
};

struct ProgramRun {
  std::string out;
  int status = -1;
};

// The args go into the shell line unquoted: the shell splits them at spaces, and a shell
// metacharacter in them would act. The workspace goes away on return, so a test sees only the
// captured output and status, not files the program wrote.
ProgramRun run_tty(const std::string& args, const std::string& input) {
  Workspace ws;
  const fs::path in = ws.dir() / "stdin.txt";
  const fs::path out = ws.dir() / "stdout.txt";
  // The temporary stream closes at the end of this statement, so the input is on disk before the
  // shell opens it.
  std::ofstream(in) << input;
  // The cd comes first because the redirections name stdin.txt and stdout.txt relative to the
  // workspace. Standard error is dropped, so the expected texts hold standard output alone.
  const std::string cmd = "cd '" + ws.dir().string() +
                          "' && '" ROMW_BINARY_DIR "/tty/romwriter_tty' " + args +
                          " < stdin.txt > stdout.txt 2>/dev/null";
  const int raw = std::system(cmd.c_str());
  ProgramRun r;
  // WEXITSTATUS means something only after a normal exit; otherwise -1, which no exit status can
  // equal.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::stringstream ss;
  ss << std::ifstream(out).rdbuf();
  r.out = ss.str();
  return r;
}

// Compared byte for byte, so the odd spellings and the space before each newline count.
const char* const kPages =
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
    "-A<address(1 address)> \n"
    "-D<data(1 address)> \n"
    "-G<memory size> \n"
    "-Q<guit(1 exec)> \n"
    "-C<not check> \n";

TEST(TtyProgram, HelpPagesThenTheMenuUntilInputEnds) {
  // The two newlines answer the two "hit return key" stops, which leaves the menu at end of input.
  const ProgramRun r = run_tty("-H", "\n\n");
  EXPECT_EQ(r.out.substr(0, std::string(kPages).size()), kPages);
  EXPECT_EQ(r.out.substr(std::string(kPages).size(), 10), "\nCommand \n");
  // The menu is printed once: the end of input at its prompt ends the program.
  EXPECT_EQ(r.out.find("Exec mode input = "), r.out.rfind("Exec mode input = "));
  EXPECT_EQ(r.status, 3);
}

TEST(TtyProgram, HelpPagesWithQuitAfterOne) {
  const ProgramRun r = run_tty("-h -q", "\n\n");
  EXPECT_EQ(r.out, kPages);
  EXPECT_EQ(r.status, 3);
}

TEST(TtyProgram, EndOfInputAtTheCommandPromptQuits) {
  const ProgramRun r = run_tty("", "");
  EXPECT_EQ(r.out.substr(0, 10), "\nCommand \n");
  // 18 is the length of the prompt: nothing may follow it, not even a newline.
  EXPECT_EQ(r.out.substr(r.out.size() - 18), "Exec mode input = ");
  EXPECT_EQ(r.status, 3);
}

TEST(TtyProgram, EndOfInputAfterBadAnswersQuitsToo) {
  // The bad letter and the empty line each bring the menu back, and the end of input meets the
  // third.
  const ProgramRun r = run_tty("", "z\n\n");
  EXPECT_EQ(r.status, 3);
  std::size_t menus = 0;
  // The step past each match keeps find from returning the same one again.
  for (std::size_t p = 0; (p = r.out.find("Exec mode input = ", p)) != std::string::npos; ++p) {
    ++menus;
  }
  EXPECT_EQ(menus, 3u);
}

TEST(TtyProgram, IllegalCommandAndQuitAfterOne) {
  const ProgramRun r = run_tty("-Q -MFS", "");
  EXPECT_EQ(r.out, "Illegal mode setting \n");
  EXPECT_EQ(r.status, 3);
}

TEST(TtyProgram, ModeListThenQuitFromTheMenu) {
  const ProgramRun r = run_tty("-MH", "q\n");
  EXPECT_EQ(r.out.substr(0, 26), "Exec mode  W : Write rom \n");
  EXPECT_NE(r.out.find("       Q : Quit \n\nCommand \n"), std::string::npos);
  EXPECT_EQ(r.status, 3);
}

TEST(TtyProgram, OptionErrorsAndStrayArguments) {
  // G is no hex digit, so -Z12G is refused; the later arguments are still read, each error giving
  // its message in order.
  const ProgramRun r = run_tty("-Z12G stray -K -Q -MQ", "");
  EXPECT_EQ(r.out,
            "Write offset input error \nOption missing \nSuch option is not supported \n \n");
  EXPECT_EQ(r.status, 3);
}

TEST(TtyProgram, OverlongFileNameOptionIsRefused) {
  // 90 characters pass the general limit of 99 but not the 79 of a file name; the 4000 below meet
  // the general limit first.
  const ProgramRun r = run_tty("-T" + std::string(90, 'a') + " -Q -MQ", "");
  EXPECT_EQ(r.out, "File name too long (79 characters at most) \n");
  EXPECT_EQ(r.status, 3);
  const ProgramRun v = run_tty("-V" + std::string(4000, 'a') + " -Q -MQ", "");
  EXPECT_EQ(v.out, "Option value too long (99 characters at most) \n");
}

}  // namespace

namespace {

TEST(TtyProgram, OptionErrorEndsTheFirstCommandOnlyAndQuitLeavesAfterIt) {
  const ProgramRun once = run_tty("-Z12G -MW -Q", "");
  EXPECT_EQ(once.out, "Write offset input error \nWrite command \nExit error input \n");
  EXPECT_EQ(once.status, 3);

  // Without -Q the menu comes next and the second command asks normally.
  const ProgramRun r = run_tty("-Z12G -MW", "2\n27c256\n");
  const std::string first = "Write offset input error \nWrite command \nExit error input \n";
  EXPECT_EQ(r.out.substr(0, first.size()), first);
  // The 2 picks Read at the menu and 27c256 answers the type prompt. Piped input is not echoed, so
  // "Read command" directly follows the prompt.
  EXPECT_NE(r.out.find("Exec mode input = Read command \nInput rom type = "), std::string::npos);
  EXPECT_EQ(r.status, 3);
}

}  // namespace
