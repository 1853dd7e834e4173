// The whole romwriter program in-process: a copy of the example workspace
// as the working directory, the simulated board, keys from a script, and a
// copy of the screen at every key the program waits for.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/services/board_port.h"
#include "core/base/services/program_exit.h"
#include "core/base/state/context.h"
#include "core/job/startup.h"
#include "fullscreen/operator_stop.h"
#include "fullscreen/screen/screen_ui.h"
#include "fullscreen/screen_front_end.h"
#include "platform/board/default_board.h"
#include "platform/terminal/key_script.h"
#include "platform/terminal/screen_dump.h"
#include "support/fixed_clock.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace rw::test {

// A temporary copy of examples/ made the current directory meanwhile.
class ScreenWorkspace : public TempDir {
 public:
  ScreenWorkspace() : TempDir({.enter = true, .examples = true}), dir(path()) {
    ::unsetenv("ROM");
    ::unsetenv("VC");
    if (const char* sim = std::getenv("ROMW_SIM")) old_sim_ = sim;
    ::setenv("ROMW_SIM", "image=SOCKET.BIN", 1);
  }
  ~ScreenWorkspace() {
    if (old_sim_) {
      ::setenv("ROMW_SIM", old_sim_->c_str(), 1);
    } else {
      ::unsetenv("ROMW_SIM");
    }
  }
  ScreenWorkspace(const ScreenWorkspace&) = delete;
  ScreenWorkspace& operator=(const ScreenWorkspace&) = delete;

  std::string read(const std::string& name) const {
    std::ifstream f(dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream f(dir / name, std::ios::binary | std::ios::trunc);
    f << bytes;
  }
  // Overwrites `text` at column `column` of ROM.CFG line `line`.
  void patch_cfg(int line, int column, const std::string& text) const {
    std::string cfg = read("ROM.CFG");
    cfg.replace(static_cast<std::size_t>(66 * line + column), text.size(), text);
    write("ROM.CFG", cfg);
  }

  std::filesystem::path dir;

 private:
  std::optional<std::string> old_sim_;
};

// One run of the program: start-up, command loop, exit.
struct ScreenRun {
  using Wait = std::size_t;
  int status = -1;
  std::vector<TextVram> waits;  // the screen at each key awaited
  TextVram end;                 // the screen when the program ended
  std::string console;          // standard output
  std::size_t keys_left = 0;

  // Row `row` (or cells [column, column + n) of it) of wait k.
  std::string line(std::size_t k, int row) const { return screen_line(waits.at(k), row); }
  std::string text(std::size_t k, int column, int row, int n) const {
    return screen_text(waits.at(k), column, row, n, false);
  }
  std::string attrs(std::size_t k, int column, int row, int n) const {
    return attr_line(waits.at(k), row)
        .substr(static_cast<std::size_t>(column), static_cast<std::size_t>(n));
  }
  // The first wait whose row shows `text` at `column`; -1 when none does.
  int find(int column, int row, std::string_view text) const {
    for (std::size_t k = 0; k < waits.size(); ++k)
      if (screen_text(waits[k], column, row, 80 - column, false).starts_with(text))
        return static_cast<int>(k);
    return -1;
  }
  int count(int column, int row, std::string_view text) const {
    int n = 0;
    for (const TextVram& v : waits)
      if (screen_text(v, column, row, 80 - column, false).starts_with(text)) ++n;
    return n;
  }
};

// Adds the keys of `script` to `keys`. Keys between "[typed]" and "[/typed]"
// are typed by the operator while an operation runs, before the program asks
// (ScriptKeys::add_typed_ahead).
inline bool add_script(ScriptKeys& keys, std::string_view script) {
  for (;;) {
    const std::size_t open = script.find("[typed]");
    if (!keys.add(script.substr(0, open))) return false;
    if (open == std::string_view::npos) return true;
    script.remove_prefix(open + 7);
    const std::size_t close = script.find("[/typed]");
    if (close == std::string_view::npos || !keys.add_typed_ahead(script.substr(0, close)))
      return false;
    script.remove_prefix(close + 8);
  }
}

// Runs romwriter with `args` and the keys of `script`; `before` may change
// the context after the front end is set up (its lang the screens' too), `after` look at it at the
// end, `at_wait` at every key the program waits for (with the number of the wait).
template <typename Before = void (*)(Context&), typename After = void (*)(Context&, ScreenUi&)>
ScreenRun run_screen(
    const std::vector<std::string>& args, std::string_view script, Before before = [](Context&) {},
    After after = [](Context&, ScreenUi&) {},
    const std::function<void(Context&, std::size_t)>& at_wait = {}) {
  ScreenRun run;
  ScriptKeys keys;
  EXPECT_TRUE(add_script(keys, script)) << script;
  ScriptConsole console;
  FixedClock clock;
  Context cx(Program::romwriter);
  ScreenUi ui(keys, &console);
  ScreenFrontEnd fe(cx, ui);
  cx.console = &console;
  cx.clock = &clock;
  cx.fe = &fe;
  const auto board = make_default_board(cx);
  cx.port = board.get();
  OperatorStop stop(nullptr, keys);
  cx.interrupt = &stop;
  keys.on_wait([&] {
    if (at_wait) at_wait(cx, run.waits.size());
    run.waits.push_back(ui.scr.vram());
  });
  before(cx);
  ui.set_lang(cx.lang);  // the language the entry would have chosen
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  try {
    run.status = run_program(cx, argv);
  } catch (const ProgramExit& e) {
    run.status = e.status;
  }
  after(cx, ui);
  run.end = ui.scr.vram();
  run.console = console.out;
  run.keys_left = keys.remaining();
  return run;
}

}  // namespace rw::test
