/*
 * Runs the full-screen interface without a terminal: a key script supplies the input, and the
 * screen comes back as text. The session turns the parsed keys into a key source for ScreenUi,
 * reads the screen through the attached video memory and passes each dump to a callback that
 * appends to one string. The remaining tests check the script syntax itself, from a string and
 * from a file.
 */
#include "platform/terminal/headless_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "core/base/services/program_exit.h"
#include "fullscreen/screen/line_input.h"
#include "fullscreen/screen/screen_ui.h"
#include "support/fixtures.h"

namespace rw {
namespace {

// start must run first in each test. The session has to exist before the ui, which takes its keys,
// and attach needs the ui's video memory. Members are destroyed in reverse order, so the ui goes
// before the session.
struct Headless : ::testing::Test {
  std::string out;
  test::ScriptConsole console;
  std::unique_ptr<HeadlessSession> session;
  std::unique_ptr<ScreenUi> ui;
  void start(std::string_view script, HeadlessSession::Dumps dumps, bool attrs = false) {
    auto keys = parse_key_script(script);
    ASSERT_TRUE(keys);
    session = std::make_unique<HeadlessSession>(*keys, dumps, attrs,
                                                [this](std::string_view s) { out += s; });
    ui = std::make_unique<ScreenUi>(session->keys(), &console);
    session->attach(ui->scr.vram());
  }
};

TEST_F(Headless, DumpsTheScreenAtEveryWait) {
  start("7{enter}", HeadlessSession::Dumps::every_wait);
  ui->scr.clear_screen();
  std::string buffer;
  EXPECT_EQ(mline_read(*ui, 12, "Data", buffer), 0x0D);
  EXPECT_EQ(buffer, "7");
  // Blank rows are dumped as bare line ends: 21 of them and the 3 rows of the box make the 24
  // rows. Each of the two keys is preceded by a dump, so the 7 shows only in the second.
  std::string blank(21, '\n');
  EXPECT_EQ(out, "--- screen 1 ---\n" + blank +
                     "                                                ╭─Data───────╮\n"
                     "                                                │            │\n"
                     "                                                ╰────────────╯\n"
                     "--- screen 2 ---\n" +
                     blank +
                     "                                                ╭─Data───────╮\n"
                     "                                                │ 7          │\n"
                     "                                                ╰────────────╯\n");
}

TEST_F(Headless, DumpAtTheEndWithAttributes) {
  start("", HeadlessSession::Dumps::at_end, true);
  ui->scr.clear_screen();
  ui->scr.title_bar("Title");
  session->dump();
  // A row is 80 characters of text, 4 spaces, a bar, 80 attribute letters and the line end, 166 in
  // all. Rows are not trimmed here, so 24 of them have equal length.
  std::string first_row = "Title" + std::string(75, ' ') + "    |" + std::string(80, 'R') + "\n";
  EXPECT_EQ(out.substr(0, 17), "--- screen 1 ---\n");
  EXPECT_EQ(out.substr(17, first_row.size()), first_row);
  EXPECT_EQ(out.size(), 17 + 24 * first_row.size());
}

TEST_F(Headless, ARunOutOfKeysEndsTheProgram) {
  start("x", HeadlessSession::Dumps::at_end);
  EXPECT_EQ(ui->get_key(), 'x');
  // Caught by hand, since the exit status is checked as well as the type.
  try {
    ui->get_key();
    FAIL() << "no key was left";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status, 1);
  }
}

TEST(KeyScript, NamesHexAndTextInShiftJis) {
  auto keys =
      parse_key_script("a{enter}{esc}{bs}{up}{down}{left}{right}{home}{ctrl-c}{7f}{{ＲＯＭ");
  ASSERT_TRUE(keys);
  // {left} and {bs} give the same code, 08. {{ stands for one brace, and each full-width letter
  // becomes two bytes.
  EXPECT_EQ(*keys, (std::vector<uint8_t>{'a', 0x0D, 0x1B, 0x08, 0x0B, 0x0A, 0x08, 0x0C, 0x1A, 0x03,
                                         0x7F, '{', 0x82, 0x71, 0x82, 0x6E, 0x82, 0x6C}));
  std::string error;
  EXPECT_FALSE(parse_key_script("{nope}", &error));
  EXPECT_EQ(error, "unknown key in script: {nope}");
  EXPECT_FALSE(parse_key_script("{enter", &error));
}

TEST(KeyScript, FileLineEndsAreNoKeys) {
  std::string path = std::string(ROMW_BINARY_DIR) + "/key_script_test.txt";
  {
    std::ofstream f(path);
    f << "12{enter}\r\n{esc}\n";
  }
  std::string error;
  auto keys = load_key_script(path, error);
  // Removed before the checks, so the second load below meets a missing file.
  std::remove(path.c_str());
  ASSERT_TRUE(keys) << error;
  EXPECT_EQ(*keys, (std::vector<uint8_t>{'1', '2', 0x0D, 0x1B}));
  EXPECT_FALSE(load_key_script(path, error));
  EXPECT_EQ(error, "cannot read key script " + path);
}

}  // namespace
}  // namespace rw
