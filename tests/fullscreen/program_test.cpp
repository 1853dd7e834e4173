// romwriter as a program: the built binary run headless (keys from a key
// script, the screen dumped at every wait), and restarts through ROM.CFG.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace rw {
namespace {

using test::ScreenWorkspace;

struct ProgramResult {
  std::string out;
  int status = -1;
};

// Runs ROMW_BINARY_DIR/fullscreen/romwriter in ws with the keys of `script`.
ProgramResult run_romwriter(const ScreenWorkspace& ws, const std::vector<std::string>& args,
                            const std::string& script) {
  const std::string binary = std::string(ROMW_BINARY_DIR) + "/fullscreen/romwriter";
  ws.write(".keys", script);
  const auto out_path = ws.dir / ".stdout";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(ws.dir.c_str()) != 0) _exit(126);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    setenv("ROMW_KEYS", ".keys", 1);
    setenv("ROMW_DUMP", "every", 1);
    setenv("ROMW_SIM", "image=SOCKET.BIN", 1);
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  ProgramResult r;
  int status = 0;
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ws.read(".stdout");
  return r;
}

// The bytes of an Intel hex file (data records, 16-bit addresses) as a
// 32 KiB image of FFh.
std::string hex_image(const std::string& text) {
  std::string image(0x8000, '\xFF');
  std::size_t p = 0;
  auto byte = [&](std::size_t at) { return std::stoi(text.substr(at, 2), nullptr, 16); };
  while ((p = text.find(':', p)) != std::string::npos) {
    const int n = byte(p + 1);
    const int address = byte(p + 3) * 256 + byte(p + 5);
    if (byte(p + 7) == 0)
      for (int i = 0; i < n; ++i)
        image.at(static_cast<std::size_t>(address + i)) = static_cast<char>(byte(p + 9 + 2 * i));
    ++p;
  }
  return image;
}

TEST(RomwriterProgram, WriteFromTheCommandLineRunsVerifiesPausesAndSaves) {
  ScreenWorkspace ws;
  const ProgramResult r = run_romwriter(
      ws, {"-R27C256", "-MW", "-S3", "-Tpattern27256.hex", "-LA", "-X0", "-Y", "-Z0", "-Q"},
      "{enter}{enter}");
  EXPECT_EQ(r.status, 0);
  // Two waits: the confirmation, then the pause after the verify pass.
  EXPECT_NE(r.out.find("--- screen 2 ---"), std::string::npos);
  EXPECT_EQ(r.out.find("--- screen 3 ---"), std::string::npos);
  const std::string pause = r.out.substr(r.out.find("--- screen 2 ---"));
  EXPECT_NE(pause.find("Command message {enter}"), std::string::npos);
  EXPECT_NE(pause.find("All address verify"), std::string::npos);
  EXPECT_EQ(pause.find("error"), std::string::npos);
  // The part holds the image; the job is saved.
  EXPECT_EQ(ws.read("SOCKET.BIN"), hex_image(ws.read("pattern27256.hex")));
  const std::string cfg = ws.read("ROM.CFG");
  EXPECT_EQ(cfg.substr(66 * 8, 17), "pattern27256.hex ");  // the name as given
  EXPECT_EQ(cfg.substr(66 * 6, 5), "3 3 0");
}

TEST(RomwriterProgram, FatalErrorEndsWithStatusOne) {
  ScreenWorkspace ws;
  std::filesystem::remove(ws.dir / "ROM.CFG");
  const ProgramResult r = run_romwriter(ws, {}, "{ctrl-c}");
  EXPECT_EQ(r.status, 1);
  // Keys run out: status 1 as well, nothing saved.
  ScreenWorkspace ws2;
  const std::string before = ws2.read("ROM.CFG");
  EXPECT_EQ(run_romwriter(ws2, {"-X100"}, "").status, 1);
  EXPECT_EQ(ws2.read("ROM.CFG"), before);
}

// The job values and the eight locks come back after a restart, and
// ROM.CFG keeps every byte that is not one of them.
TEST(RomwriterProgram, JobAndLocksSurviveARestart) {
  ScreenWorkspace ws;
  const std::string before = ws.read("ROM.CFG");
  // "Parameter change": lock items 0, 2, 4 and 7 (the list keeps its place).
  std::string keys;
  for (int i = 0; i < 11; ++i) keys += "{down}";
  keys += "{enter}";
  const std::string lock = "{enter}{down}{enter}{down}{down}{enter}";
  keys += lock + "{down}{down}" + lock + "{down}{down}" + lock + "{down}{down}{down}" + lock +
          "{down}{enter}{ctrl-c}";
  const test::ScreenRun first = test::run_screen(
      {"-S0", "-TIN.BIN", "-U1", "-VOUT.S", "-I1", "-X10", "-Y20", "-Z-30", "-LD0"}, keys);
  ASSERT_EQ(first.status, 0);
  ASSERT_EQ(first.keys_left, 0u);
  const std::string saved = ws.read("ROM.CFG");
  ASSERT_EQ(saved.size(), before.size());
  for (std::size_t i = 0; i < saved.size(); ++i) {
    const bool job_line = i >= 66 * 4 && i < 66 * 9 && i % 66 < 64;
    if (!job_line) {
      ASSERT_EQ(saved[i], before[i]) << "byte " << i;
    }
  }
  EXPECT_EQ(saved.substr(66 * 4, 8), "10101001");

  JobParams job;
  const test::ScreenRun second = test::run_screen(
      {}, "{ctrl-c}", [](Context&) {}, [&](Context& cx, ScreenUi&) { job = cx.job; });
  EXPECT_EQ(job.read_fmt, 0);
  EXPECT_EQ(job.read_name, "IN.BIN");
  EXPECT_EQ(job.write_fmt, 1);
  EXPECT_EQ(job.write_name, "OUT.S");
  EXPECT_EQ(job.verify_fmt, 1);
  EXPECT_EQ(job.top_adrs, 0x10);
  EXPECT_EQ(job.total_ad_n, 0x20);
  EXPECT_EQ(job.ofst_wt, -0x30);
  EXPECT_EQ(
      (std::array{job.rom_width, job.elmnt_rd, job.elmnt_wt, job.rd_pos, job.wt_pos, job.invert}),
      (std::array<int16_t, 6>{1, 2, 1, 0, 0, 0}));
  EXPECT_EQ(job.param_lock, (std::array<int16_t, 8>{1, 0, 1, 0, 1, 0, 0, 1}));
  // The panel of the restarted program: locked rows cyan, the others white.
  const std::map<int, char> row_colour = {{2, 'c'},  {6, 'c'},  {7, '.'},  {8, '.'},
                                          {10, 'c'}, {11, 'c'}, {13, '.'}, {14, 'c'},
                                          {15, '.'}, {16, '.'}, {17, 'c'}, {19, 'c'}};
  for (const auto& [row, colour] : row_colour)
    EXPECT_EQ(second.attrs(0, 2, row, 1), std::string(1, colour)) << row;
  EXPECT_EQ(second.text(0, 24, 16, 8), "-0000030");
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// The language comes from --lang or ROMW_LANG (the option wins); the
// start-up failure speaks it too.
TEST(RomwriterProgram, EnglishByTheOptionOrTheVariable) {
  ScreenWorkspace ws;
  const std::string english = " Menu screen   {home} command, message change";
  const std::string japanese = " メニュー画面  {home} コマンド、メッセージ変更";
  EXPECT_NE(run_romwriter(ws, {"--lang=en"}, "{ctrl-c}").out.find(english), std::string::npos);
  EXPECT_NE(run_romwriter(ws, {}, "{ctrl-c}").out.find(japanese), std::string::npos);
  ::setenv("ROMW_LANG", "en", 1);
  const ProgramResult by_variable = run_romwriter(ws, {}, "{ctrl-c}");
  const ProgramResult by_option = run_romwriter(ws, {"--lang=ja"}, "{ctrl-c}");
  std::filesystem::remove(ws.dir / "ROM.CFG");
  const ProgramResult no_catalogue = run_romwriter(ws, {}, "");
  ::unsetenv("ROMW_LANG");
  EXPECT_NE(by_variable.out.find(english), std::string::npos);
  EXPECT_NE(by_option.out.find(japanese), std::string::npos);
  EXPECT_EQ(no_catalogue.status, 1);
  EXPECT_NE(no_catalogue.out.find("Cannot open the catalogue file, ROM.CFG.\n"
                                  "Are the environment variables right?\n"),
            std::string::npos)
      << no_catalogue.out;
}

// ROMW_DIAGNOSE=1 makes a failed Verify read the part once more for the
// diagnosis in the message window: it then counts every byte the part
// gets wrong, where the run itself stopped after its first block.
TEST(RomwriterProgram, DiagnoseSettingReadsThePartAgainForTheDiagnosis) {
  std::string image(0x8000, '\0');
  for (std::size_t a = 0; a < image.size(); ++a)
    image[a] = static_cast<char>((a & 0xFF) ^ ((a >> 8) * 0x1D + 3));
  std::string part = image;
  long with_d3 = 0;
  for (char& c : part) {
    with_d3 += (c & 0x08) != 0 ? 1 : 0;
    c = static_cast<char>(c & ~0x08);  // D3 reads 0
  }
  const std::string whole = std::to_string(with_d3) + " differences: a stuck or open";
  for (const char* setting : {"0", "1"}) {
    SCOPED_TRACE(setting);
    ScreenWorkspace ws;
    ws.write("img.bin", image);
    ws.write("SOCKET.BIN", part);
    ::setenv("ROMW_DIAGNOSE", setting, 1);
    const ProgramResult r = run_romwriter(
        ws, {"-R27C256", "-MV", "-I0", "-S0", "-Timg.bin", "-LA", "-X0", "-Y", "-Z0", "-Q"},
        "{enter}{enter}");
    ::unsetenv("ROMW_DIAGNOSE");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Diagnosis: data line D3 reads 0 at all"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(whole) != std::string::npos, setting[0] == '1') << r.out;
  }
}

}  // namespace
}  // namespace rw
