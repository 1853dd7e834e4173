#include "fullscreen/questions/question_screens.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "core/base/services/program_exit.h"
#include "core/base/state/context.h"
#include "core/base/text/strf.h"
#include "core/job/questions.h"
#include "core/transfer/media/formats/intel_hex.h"
#include "core/transfer/media/formats/verify_dump.h"
#include "core/transfer/media/media_binding.h"
#include "fullscreen/main_screen.h"
#include "fullscreen/screen/menu.h"
#include "fullscreen/screen_front_end.h"
#include "support/browser_fixture.h"

namespace rw {
namespace {

using Screen = int (*)(Context&, ScreenUi&);

struct Questions : test::BrowserFixture, ::testing::Test {
  Context cx{Program::romwriter};
  ScreenFrontEnd fe{cx, ui};
  JobParams& job = cx.job;

  Questions() {
    cx.fe = &fe;
    cx.console = &console;
  }
  // Runs a screen with the keys of `script`, all of which it must use.
  int run(Screen screen, std::string_view script) {
    type(script);
    const int r = screen(cx, ui);
    EXPECT_EQ(keys.remaining(), 0u) << script;
    return r;
  }
  // The newest line of the message window, trailing blanks cut.
  std::string last_msg(int back = 0) {
    std::string l(ui.log.line(14 - back));
    return l.substr(0, l.find_last_not_of(' ') + 1);
  }
  uint8_t last_attr() { return ui.log.line_attr(14); }
};

TEST_F(Questions, LineInputValues) {
  struct Case {
    Screen screen;
    int32_t JobParams::*target;
    const char* script;
    int result;
    int32_t value;  // before: 100h
    const char* alert;
  };
  const Case cases[] = {
      {screen_ask_top, &JobParams::top_adrs, "{enter}", 0, 0, nullptr},
      {screen_ask_top, &JobParams::top_adrs, "1a2b{enter}", 0, 0x1A2B, nullptr},
      {screen_ask_top, &JobParams::top_adrs, "80000000{enter}", -1, 0x100,
       "Top of file input error"},
      {screen_ask_top, &JobParams::top_adrs, "12{ctrl-c}", 0, 0x100, nullptr},
      {screen_ask_total, &JobParams::total_ad_n, "{enter}", 0, 0x40000000, nullptr},
      {screen_ask_total, &JobParams::total_ad_n, "FFFFFFFF{enter}", 0, 0, nullptr},
      {screen_ask_total, &JobParams::total_ad_n, "0{enter}", 0, 0, nullptr},
      {screen_ask_total, &JobParams::total_ad_n, "8{ctrl-c}", 0, 0x100, nullptr},
      {screen_ask_offset, &JobParams::ofst_wt, "-10{enter}", 0, -0x10, nullptr},
      {screen_ask_offset, &JobParams::ofst_wt, "{ctrl-c}", 0, 0x100, nullptr},
  };
  for (const Case& c : cases) {
    job.job_error = 0;
    job.*c.target = 0x100;
    const bool cancel = std::string_view(c.script).ends_with("{ctrl-c}");
    EXPECT_EQ(run(c.screen, c.script), c.result) << c.script;
    EXPECT_EQ(job.*c.target, c.value) << c.script;
    EXPECT_EQ(job.job_error, c.result < 0 || cancel ? -1 : 0) << c.script;
    if (c.alert != nullptr) {
      EXPECT_EQ(last_msg(), c.alert) << c.script;
      EXPECT_EQ(last_attr(), 0x41);
      EXPECT_EQ(text(37, 2, 1), "╭") << "the message window is shown at once";
    }
  }
  // The panel shows the value just set.
  job.job_error = 0;
  run(screen_ask_top, "1A2B{enter}");
  EXPECT_EQ(screen_text(ui.scr.vram(), 24, 14, 8, false), "    1A2B");
}

TEST_F(Questions, FieldAndTitleOfTheTopAddress) {
  type("7");
  EXPECT_THROW(screen_ask_top(cx, ui), ProgramExit);  // stopped while the field is open
  EXPECT_EQ(text(48, 21, 26), "Top─address─(file,rom,mem)");
  EXPECT_EQ(attrs(21, 46, 32), std::string(32, 'c'));
  EXPECT_EQ(text(48, 22, 2), "7");
  EXPECT_EQ(attrs(22, 49, 1), "R");  // the cursor cell
}

// Through the core's checks, in the order of each screen: a locked
// parameter, one given on the command line and a failure earlier in the
// command each skip the question.
TEST_F(Questions, SkippedQuestionsReadNoKey) {
  struct Case {
    Question question;
    int lock;  // -1: the question has no lock
    int16_t GivenFlags::*given;
  };
  const Case cases[] = {
      {Question::top, lock_top, &GivenFlags::top},
      {Question::total, lock_total, &GivenFlags::total},
      {Question::offset, lock_offset, &GivenFlags::offset},
      {Question::alignment, lock_alignment, &GivenFlags::align},
      {Question::device, lock_device, &GivenFlags::rom},
      {Question::address, -1, &GivenFlags::address},
      {Question::data, -1, &GivenFlags::data},
  };
  for (const Case& c : cases) {
    for (int why = 0; why < 3; ++why) {
      if (why == 0 && c.lock < 0) continue;
      job = JobParams{};
      if (why == 0) job.param_lock[static_cast<std::size_t>(c.lock)] = 1;
      if (why == 1) job.given.*c.given = 1;
      if (why == 2) job.job_error = -1;
      EXPECT_EQ(ask(cx, c.question), 0) << why;
      EXPECT_EQ(job.job_error, why == 2 ? -1 : 0);
    }
  }
  // The media questions stop at once after a failure.
  for (Question q : {Question::read_medium, Question::write_medium, Question::verify_medium}) {
    job = JobParams{};
    job.job_error = -1;
    EXPECT_EQ(ask(cx, q), -1);
  }
  EXPECT_EQ(keys.waits(), 0u);
}

TEST_F(Questions, AddressAndData) {
  job.exec_mode = "RR";
  EXPECT_EQ(run(screen_ask_address, "12{ctrl-c}"), 0);  // Read 1 address takes the text typed
  EXPECT_EQ(job.one_address, 0x12);
  EXPECT_EQ(last_msg(), "Address = 12");
  EXPECT_EQ(job.job_error, 0);

  job.exec_mode = "WR";
  job.one_address = 0x100;
  EXPECT_EQ(run(screen_ask_address, "34{ctrl-c}"), 0);  // Write 1 address: cancelled
  EXPECT_EQ(job.one_address, 0x100);
  EXPECT_EQ(job.job_error, -1);

  job.job_error = 0;
  EXPECT_EQ(run(screen_ask_address, "80000000{enter}"), -1);
  EXPECT_EQ(job.one_address, 0x100);
  EXPECT_EQ(last_msg(), "Address input error");

  job.job_error = 0;
  EXPECT_EQ(run(screen_ask_data, "1234{enter}"), 0);
  EXPECT_EQ(job.d0, 0x34);
  EXPECT_EQ(job.d1, 0x12);
  EXPECT_EQ(last_msg(), "Data d0=34 d1=12");
  EXPECT_EQ(ui.log.line_attr(14), 0xE1);

  EXPECT_EQ(run(screen_ask_data, "5{ctrl-c}"), 0);
  EXPECT_EQ(job.d0, 0x34);
  EXPECT_EQ(job.job_error, -1);
}

TEST_F(Questions, Alignment) {
  ASSERT_EQ(run(screen_ask_alignment, "B{enter}"), 0);
  EXPECT_EQ(job.rom_width, 2);
  EXPECT_EQ(screen_text(ui.scr.vram(), 13, 17, 1), "2");  // the panel
  // An empty text lists the modes and asks again.
  EXPECT_EQ(run(screen_ask_alignment, "{enter}A{enter}"), 0);
  EXPECT_EQ(job.rom_width, 1);
  EXPECT_EQ(last_msg(7), "a: 8bit mpu   8bit");
  EXPECT_EQ(text(38, 10, 18), "a: 8bit mpu   8bit");  // shown in the window
  // A refused text keeps the mode in force.
  EXPECT_EQ(run(screen_ask_alignment, "D7{enter}"), -1);
  EXPECT_EQ(last_msg(), "Alignmnt input error");
  EXPECT_EQ(job.rom_width, 1);
  EXPECT_EQ(job.elmnt_rd, 1);
  job.job_error = 0;
  EXPECT_EQ(run(screen_ask_alignment, "B{ctrl-c}"), 0);
  EXPECT_EQ(job.rom_width, 1);
  EXPECT_EQ(job.job_error, -1);
}

TEST_F(Questions, ReadMedium) {
  file("test.hex");
  job.read_name = "OLD.BIN";
  // Memory: no file name.
  EXPECT_EQ(run(screen_ask_read_medium, "{down}{down}{enter}"), 0);
  EXPECT_EQ(job.read_fmt, 2);
  EXPECT_EQ(job.read_name, "OLD.BIN");
  EXPECT_EQ(job.maxad1b, job.mem_size - 1);
  // ESC in the file-name question keeps the previous name.
  EXPECT_EQ(run(screen_ask_read_medium, "{enter}{esc}"), 0);
  EXPECT_EQ(job.read_fmt, 0);
  EXPECT_EQ(job.read_name, "OLD.BIN");
  // A name through the browser, shown on the panel.
  EXPECT_EQ(run(screen_ask_read_medium, "{down}{down}{down}{enter}test.hex{enter}"), 0);
  EXPECT_EQ(job.read_fmt, 3);
  EXPECT_EQ(job.read_name, "test.hex");
  EXPECT_EQ(text(2, 7, 30), "リード媒体 Intel hex");
  EXPECT_EQ(text(14, 8, 20), "test.hex");
  // Ctrl-C in the menu cancels and changes nothing.
  EXPECT_EQ(run(screen_ask_read_medium, "{down}{ctrl-c}"), 0);
  EXPECT_EQ(job.read_fmt, 3);
  EXPECT_EQ(job.job_error, -1);
  // ESC in the menu does nothing: only RETURN or Ctrl-C ends it.
  job.job_error = 0;
  EXPECT_EQ(run(screen_ask_read_medium, "{esc}{down}{down}{enter}"), 0);
  EXPECT_EQ(job.read_fmt, 2);
  EXPECT_EQ(job.job_error, 0);
}

TEST_F(Questions, ReadMediumMenu) {
  type("{down}");
  EXPECT_THROW(screen_ask_read_medium(cx, ui), ProgramExit);
  EXPECT_EQ(text(40, 2, 14), "リード媒体");
  EXPECT_EQ(text(40, 3, 14), "Binary");
  EXPECT_EQ(text(40, 7, 14), "拡張intel hex");
  EXPECT_EQ(text(40, 8, 14), "Intel hex 32");
  EXPECT_EQ(attrs(4, 40, 14), std::string(14, 'y'));
  EXPECT_EQ(attrs(9, 38, 1), "g");
}

TEST_F(Questions, LockedMediaAreBoundAgainWithoutAQuestion) {
  job.param_lock[lock_read_medium] = 1;
  job.param_lock[lock_write_medium] = 1;
  job.param_lock[lock_verify_medium] = 1;
  job.read_fmt = 3;    // Intel hex: source limit FFFFh
  job.write_fmt = 5;   // Intel hex 32
  job.verify_fmt = 1;  // Memory verify
  job.maxad1b = 0x7F;  // left by an earlier command
  job.Maxad1b_wt = 0x7F;
  EXPECT_EQ(ask(cx, Question::read_medium), 0);
  EXPECT_EQ(job.maxad1b, 0xFFFF);
  EXPECT_EQ(ask(cx, Question::write_medium), 0);
  EXPECT_EQ(cx.media.writer, &ihex_wt);
  EXPECT_EQ(job.ihex_ext_type, 4);
  EXPECT_EQ(ask(cx, Question::verify_medium), 0);
  EXPECT_EQ(cx.media.writer, &memory_vf);
  EXPECT_EQ(job.Maxad1b_wt, job.mem_size - 1);
  // A locked verify code that names no medium is refused like an asked one.
  bind_write_medium(cx, job.write_fmt);
  job.verify_fmt = 5;
  EXPECT_EQ(ask(cx, Question::verify_medium), -1);
  EXPECT_EQ(job.job_error, -1);
  EXPECT_EQ(last_msg(), "This verify type is not exist");
  EXPECT_EQ(keys.waits(), 0u);
}

TEST_F(Questions, WriteMedium) {
  job.write_name = "KEEP.HEX";
  // Ctrl-C in the name field: cancelled, the previous name kept.
  EXPECT_EQ(run(screen_ask_write_medium, "{enter}HALF{ctrl-c}"), 0);
  EXPECT_EQ(job.write_fmt, 0);
  EXPECT_EQ(job.write_name, "KEEP.HEX");
  EXPECT_EQ(job.job_error, -1);
  // A typed name reaches the job in the file system's encoding.
  job.job_error = 0;
  EXPECT_EQ(run(screen_ask_write_medium, "{down}{enter}データ.s{enter}"), 0);
  EXPECT_EQ(job.write_fmt, 1);
  EXPECT_EQ(job.write_name, "データ.s");
  // Memory: no name asked.
  EXPECT_EQ(run(screen_ask_write_medium, "{down}{down}{enter}"), 0);
  EXPECT_EQ(job.write_fmt, 2);
}

TEST_F(Questions, WriteNameField) {
  type("{enter}AB");
  EXPECT_THROW(screen_ask_write_medium(cx, ui), ProgramExit);
  EXPECT_EQ(text(30, 21, 20), "ライトファイル──────");
  EXPECT_EQ(text(30, 22, 3), "AB");
}

TEST_F(Questions, VerifyMedium) {
  EXPECT_EQ(run(screen_ask_verify_medium, "{down}{enter}"), 0);
  EXPECT_EQ(job.verify_fmt, 1);
  EXPECT_EQ(cx.media.writer, &memory_vf);
  EXPECT_EQ(text(17, 13, 14), "Memory verify");
  EXPECT_EQ(run(screen_ask_verify_medium, "{ctrl-c}"), 0);
  EXPECT_EQ(job.verify_fmt, 1);
  EXPECT_EQ(job.job_error, -1);
}

TEST_F(Questions, MediaMenusPutTheParameterChangeListBack) {
  ui.in_param_change = 1;
  ui.menus[16].item_text = [](int i) { return strf("param %-13d", i); };
  menu_open(ui, 16, "list", 9);
  EXPECT_EQ(run(screen_ask_verify_medium, "{down}{enter}"), 0);
  EXPECT_EQ(text(40, 3, 20), "param 0");
  EXPECT_EQ(text(40, 4, 20), "param 1");  // under the closed verify menu
}

// The catalogue of the example workspace; `category` replaces the current
// device's category number (line 12).
void catalogue(const std::string& category = "07") {
  std::ifstream in(std::string(ROMW_SOURCE_DIR) + "/examples/ROM.CFG", std::ios::binary);
  std::string cfg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  cfg.replace(11 * 66 + 20, 2, category);
  std::ofstream("ROM.CFG", std::ios::binary) << cfg;
  std::filesystem::copy_file(std::string(ROMW_SOURCE_DIR) + "/examples/VC.CFG", "VC.CFG");
}

TEST_F(Questions, DeviceChosenKeptOrCancelled) {
  catalogue();
  EXPECT_EQ(run(screen_ask_device, "{esc}"), 0x1B);
  EXPECT_EQ(cx.device.current.name.substr(0, 7), "27C256 ");
  EXPECT_EQ(text(14, 2, 20), "              27C256");  // the panel, right-aligned
  EXPECT_EQ(run(screen_ask_device, "{down}{enter}"), 1);
  EXPECT_NE(cx.device.current.name.substr(0, 7), "27C256 ");
  EXPECT_EQ(job.job_error, 0);
  EXPECT_EQ(run(screen_ask_device, "{ctrl-c}"), 3);
  EXPECT_EQ(job.job_error, -1);
}

TEST_F(Questions, DeviceWithoutARoutineIsAnInputError) {
  catalogue("99");  // the current device names no category row
  EXPECT_EQ(run(screen_ask_device, "{esc}"), -1);
  EXPECT_EQ(job.job_error, -1);
  EXPECT_EQ(last_msg(), "Rom type input error");
  EXPECT_EQ(last_attr(), 0x41);
}

}  // namespace
}  // namespace rw
