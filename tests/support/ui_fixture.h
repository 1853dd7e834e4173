// A ScreenUi driven by a key script, with its diagnostics collected.
#pragma once

#include <string>
#include <string_view>

#include "fullscreen/screen/screen_ui.h"
#include "platform/terminal/key_script.h"
#include "platform/terminal/screen_dump.h"
#include "support/fixtures.h"

namespace rw::test {

struct UiFixture {
  ScriptKeys keys;
  ScriptConsole console;
  ScreenUi ui{keys, &console};

  void type(std::string_view script) { ASSERT_TRUE(keys.add(script)) << script; }
  std::string line(int row) const { return screen_line(ui.scr.vram(), row); }
  // Cells [column, column + n) of a row as text, trailing blanks cut.
  std::string text(int column, int row, int n) const {
    return screen_text(ui.scr.vram(), column, row, n);
  }
  std::string attrs(int row) const { return attr_line(ui.scr.vram(), row); }
  // Columns [column, column + n) of a row's attribute letters.
  std::string attrs(int row, int column, int n) const {
    return attrs(row).substr(static_cast<std::size_t>(column), static_cast<std::size_t>(n));
  }
  Cell cell(int column, int row) const { return ui.scr.vram().at(column, row); }
};

}  // namespace rw::test
