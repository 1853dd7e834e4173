// The editors as the program runs them: "FS" and "RD" from the command line
// of romwriter, with the bundled workspace and the simulated board.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "program_fixture.h"

namespace rw {
namespace {

using test::run_screen;
using test::ScreenWorkspace;

TEST(EditorsInTheProgram, HexEditorAsksTheDeviceThroughTheChooser) {
  ScreenWorkspace ws;
  // The target menu, the chooser (it opens on the current 27C256: up to its
  // first device, the 2716), a byte, ESC.
  std::string up_to_first;
  for (int i = 0; i < 100; ++i) up_to_first += "{up}";
  const auto run = run_screen({"-MFS", "-Q"}, "{enter}" + up_to_first + "{enter}A5{enter}{esc}");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.keys_left, 0u);
  const int chooser = run.find(16, 3, "2716");
  ASSERT_GE(chooser, 0);
  EXPECT_EQ(run.text(static_cast<std::size_t>(chooser), 0, 0, 10), "  ROM 選択");
  const std::string part = ws.read("SOCKET.BIN");
  ASSERT_EQ(part.size(), 0x800u);  // the 2716 chosen is in the socket
  EXPECT_EQ(static_cast<uint8_t>(part[0x20]), 0xA5);
  EXPECT_EQ(ws.read("ROM.CFG").substr(11 * 66, 20), "2716                ");
}

TEST(EditorsInTheProgram, DeviceEditorAddsARecordToTheBundledCatalogue) {
  ScreenWorkspace ws;
  const std::string before = ws.read("ROM.CFG");
  const auto run = run_screen({"-MRD", "-Q"},
                              "A"
                              "MYPART{enter}"
                              "{enter}"
                              "{enter}"
                              "{enter}"
                              "{enter}"
                              "{enter}"
                              "12{enter}"
                              "{enter}"
                              "{enter}"
                              "{esc}");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.keys_left, 0u);
  const std::string after = ws.read("ROM.CFG");
  ASSERT_EQ(after.size(), before.size() + 66);
  EXPECT_EQ(after.substr(10 * 66, 9), "defs: 057");
  std::string record = "MYPART              00  0 0 0 0 12  00  1 5V      5V     ";
  record.resize(64, ' ');
  EXPECT_EQ(after.substr(after.size() - 66), record + "\r\n");
  // The records before it are as they were.
  EXPECT_EQ(after.substr(12 * 66, before.size() - 12 * 66), before.substr(12 * 66));
}

// A catalogue that may only be read: the editor says so on its bottom row,
// and the main screen that follows does not keep the note.
TEST(EditorsInTheProgram, TheReadOnlyNoteGoesWithTheDeviceEditor) {
  ScreenWorkspace ws;
  const auto run = run_screen({"-MRD"}, "{esc}{ctrl-c}", [](Context& cx) {
    // ROM.CFG as it is opened when the file may only be read, for the whole run.
    std::ifstream f("ROM.CFG", std::ios::binary);
    cx.device.rom_cfg.adopt({std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()},
                            "ROM.CFG", false);
    cx.device.rom_cfg.depth = 1;
  });
  EXPECT_EQ(run.keys_left, 0u);
  ASSERT_EQ(run.waits.size(), 2u);
  EXPECT_EQ(run.text(0, 0, 23, 20), "ROM.CFG is read-only");
  EXPECT_EQ(run.text(1, 40, 2, 15), "Exec mode input");
  EXPECT_EQ(run.line(1, 23), "");
}

}  // namespace
}  // namespace rw
