// The full-screen editors on a real catalogue and the simulated board: a
// temporary workspace with ROM.CFG and VC.CFG, a romwriter context whose
// front end posts into the screen's message log, and a key script whose
// every wait leaves a snapshot of the screen.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/services/front_end.h"
#include "core/base/state/context.h"
#include "core/device/device_select.h"
#include "core/device/romdef_catalogue.h"
#include "core/device/romdef_file.h"
#include "core/device/vc_load.h"
#include "fullscreen/screen/screen_codes.h"
#include "platform/sim/sim_board.h"
#include "support/config_fixture.h"
#include "support/fixed_clock.h"
#include "support/ui_fixture.h"

namespace rw::test {

// Messages go into the screen's log; the device question runs `device`.
class ScreenTestFrontEnd : public FrontEnd {
 public:
  explicit ScreenTestFrontEnd(ScreenUi& ui) : ui_(ui) {}
  void fe_msg(std::string_view text, Tone tone) override {
    ui_.log.msg_push(text, tone == Tone::alert ? attr_red : attr_white);
    posted.emplace_back(text);
  }
  void fe_show() override { ui_.log.msg_show(ui_.scr); }
  bool fe_confirm(std::string_view) override { return true; }
  void fe_pause() override {}
  int ask_command() override { return -1; }
  int ask_device() override { return device ? device() : -1; }
  int ask_read_medium() override { return -1; }
  int ask_write_medium() override { return -1; }
  int ask_verify_medium() override { return -1; }
  int ask_alignment() override { return -1; }
  int ask_top() override { return -1; }
  int ask_total() override { return -1; }
  int ask_offset() override { return -1; }
  int ask_address() override { return -1; }
  int ask_data() override { return -1; }

  bool posted_text(std::string_view text) const {
    for (const auto& p : posted)
      if (p.find(text) != std::string::npos) return true;
    return false;
  }

  std::function<int()> device;
  std::vector<std::string> posted;

 private:
  ScreenUi& ui_;
};

// Records of the test catalogue: record i is the i-th of these.
inline std::vector<CfgRecord> editor_records() {
  return {{"2716", 0, "6V", "12.5V", 3, 3, 25, 0},
          {"27256", 7, "6V", "12.5V", 3, 3, 25, 3},
          {"271024", 19, "6.25V", "12.5V", 0, 2, 25, 0},
          {"28C256", 47, "5V", "12.5V", 0, 4, 1, 0},  // 10 ms: the part's write cycle
          {"Pals", 3, "6V", "21V", 2, 4, 15, 4}};
}

struct EditorFixture : UiFixture, ::testing::Test {
  TempWorkDir dir;
  Context cx{Program::romwriter};
  ScreenTestFrontEnd fe{ui};
  FixedClock clock;
  std::unique_ptr<SimBoard> board;
  std::vector<TextVram> waits;         // the screen at every key the program waited for
  std::vector<uint8_t> power_at_wait;  // the power latch then
  std::function<void()> also_at_wait;  // a test's own look at each wait

  EditorFixture() {
    cx.fe = &fe;
    cx.console = &console;
    cx.clock = &clock;
    keys.on_wait([this] {
      waits.push_back(ui.scr.vram());
      power_at_wait.push_back(cx.board.power);
      if (also_at_wait) also_at_wait();
    });
  }

  // Writes the workspace and loads it as the program's start does.
  void workspace(const std::vector<CfgRecord>& records = editor_records(),
                 const CfgRecord& current = {"27256", 7, "6V", "12.5V"}) {
    write_file("ROM.CFG", rom_cfg(records, current));
    write_file("VC.CFG", vc_cfg(default_vc_lines()));
    ASSERT_EQ(vc_load(cx), 0);
    romdef_open(cx);
    romdef_load_current(cx);
    romdef_close(cx);
  }

  // A simulated board whose socket is kept in PART.BIN.
  void sim_board(std::vector<std::string> extra = {}) {
    SimSettings s;
    s.image = "PART.BIN";
    for (const auto& e : extra) parse_sim_settings(e, s);
    board = std::make_unique<SimBoard>(&cx.device.setup, s);
    cx.port = board.get();
  }

  // The device question answers by choosing the record of that name.
  void device_answer(const std::string& name) {
    fe.device = [this, name] {
      const int found = romdef_find(cx, name);
      algorithm_select(cx, found);
      return found == 1 ? 1 : -1;
    };
  }

  // The screen as it stood while the program waited for key k (0-based).
  const TextVram& at_wait(std::size_t k) const { return waits.at(k); }
  const TextVram& last_wait() const { return waits.back(); }
  static std::string text_of(const TextVram& v, int column, int row, int n) {
    return screen_text(v, column, row, n);
  }
};

}  // namespace rw::test
