// romwriter says in its message window what a run lost or could not read:
// data a negative offset put below sink address 0 (left out as asked), a missing end record,
// a cut record and lines that are not records; the file the run leaves is
// compared byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_fixture.h"
#include "support/record_text.h"

namespace rw {
namespace {

using test::hex2;
using test::ScreenWorkspace;

// The message window at the end, its lines joined with single blanks (a
// long line is wrapped at its blanks).
std::string window_text(const ScreenUi& ui) {
  std::string out;
  for (int k = 0; k < MessageLog::line_count; ++k) {
    std::string l(ui.log.line(k));
    l = l.substr(0, l.find_last_not_of(' ') + 1);
    if (!l.empty()) out += (out.empty() ? "" : " ") + l;
  }
  return out;
}

// 16-byte Intel hex records of image from address 0 ("\r\n" ends each).
std::vector<std::string> ihex_lines(const std::string& image) {
  std::vector<std::string> out;
  for (std::size_t a = 0; a < image.size(); a += 16) {
    unsigned sum = 16 + static_cast<unsigned>(((a >> 8) & 0xFF) + (a & 0xFF));
    std::string line =
        ":10" + hex2(static_cast<unsigned>(a >> 8)) + hex2(static_cast<unsigned>(a)) + "00";
    for (std::size_t i = 0; i < 16; ++i) {
      sum += static_cast<unsigned char>(image[a + i]);
      line += hex2(static_cast<unsigned char>(image[a + i]));
    }
    out.push_back(line + hex2(0x100 - (sum & 0xFF)) + "\r\n");
  }
  return out;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l;
  return out;
}

TEST(NothingHiddenOnScreen, TheMessageWindowSaysWhatWasLost) {
  std::string image(0x40, '\0');
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 5 + 1);
  const std::vector<std::string> hex = ihex_lines(image);
  std::vector<std::string> garbage = hex;
  garbage[2] = garbage[2].substr(1);  // line 3 lost its ":"
  std::vector<std::string> cut = hex;
  cut[2] = cut[2].substr(0, 12) + "\r\n";
  struct Case {
    const char* what;
    std::string in;  // IN.HEX
    const char* offset;
    std::vector<std::string> window;  // in the message window
    std::string out;                  // OUT.BIN afterwards
    bool stopped = false;             // the run failed: what it wrote is OUT.BIN.partial
  };
  const Case cases[] = {
      {"a negative offset",
       joined(hex) + ":00000001FF\r\n",
       "-Z-8",
       {"Copy command",
        "Left out as the write offset -8 asks: 8 bytes below the first address 0 of the "
        "sink, the first from source address 0"},
       image.substr(8)},
      {"no end record",
       joined(hex),
       "-Z0",
       {"File read error",
        "the end record is missing after line 4: the file ends without its end "
        "record; add :00000001FF as its last line",
        "Copy stopped"},
       image,
       true},
      {"a record cut short",
       joined(cut) + ":00000001FF\r\n",
       "-Z0",
       {"File read error", "IN.HEX: line 3", "Copy stopped"},
       image.substr(0, 0x20),
       true},
      {"a line that is not a record",
       joined(garbage) + ":00000001FF\r\n",
       "-Z0",
       {"line 3 is not a record (it does not begin with \":\")",
        "1 line of the read file is not a record: a record may be lost"},
       image.substr(0, 0x20) + std::string(16, '\xFF') + image.substr(0x30),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenWorkspace ws;
    ws.write("IN.HEX", c.in);
    std::string text;
    const test::ScreenRun r = test::run_screen(
        {"-MC", "-S3", "-TIN.HEX", "-U0", "-VOUT.BIN", "-LA", "-X0", "-Y", c.offset, "-Q"},
        "{enter}{enter}", [](Context&) {}, [&](Context&, ScreenUi& ui) { text = window_text(ui); });
    EXPECT_EQ(r.status, 0);
    for (const std::string& w : c.window)
      EXPECT_NE(text.find(w), std::string::npos) << w << "\n" << text;
    EXPECT_TRUE(ws.read(c.stopped ? "OUT.BIN.partial" : "OUT.BIN") == c.out);
    if (c.stopped) {
      EXPECT_FALSE(std::filesystem::exists(ws.dir / "OUT.BIN"));
    }
  }
}

}  // namespace
}  // namespace rw
