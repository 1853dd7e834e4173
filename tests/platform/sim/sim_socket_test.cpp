// The simulated socket's wiring faults: the settings that name them, the
// line behind each pin of the part's package, and what the part and the
// board see through a held, crossed or open line.
#include "platform/sim/sim_socket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/sim_settings.h"

namespace rw {
namespace {

SimSettings settings_of(const std::string& text) {
  SimSettings s;
  EXPECT_TRUE(parse_sim_settings(text, s).empty()) << text;
  return s;
}

struct Wiring {
  const char* category;
  const char* settings;
  int32_t address_in, address_out;  // the board's device address, the part's
  uint16_t driven, at_part;         // what the board drives, what the part's pins get
  uint16_t part_drives, read;       // what the part drives, what the board reads
};

TEST(SimSocket, FaultsChangeWhatEachSideSees) {
  const Wiring cases[] = {
      {"27256", "", 0x1234, 0x1234, 0x5A, 0x5A, 0xA5, 0xA5},
      {"27256", "stuck_data=D3:0", 0, 0, 0xFF, 0xF7, 0xFF, 0xF7},
      {"27256", "stuck_data=D3:1", 0, 0, 0x00, 0x08, 0x00, 0x08},
      {"27256", "stuck_addr=A12:0", 0x1234, 0x0234, 0, 0, 0, 0},
      {"27256", "stuck_addr=A14:1", 0x0001, 0x4001, 0, 0, 0, 0},
      // Pin 15 carries D3, pin 2 A12, pin 27 A14 (the 27256's own pin 27).
      {"27256", "open_pin=15", 0, 0, 0x00, 0x08, 0x00, 0x08},
      {"27256", "open_pin=2", 0x0234, 0x1234, 0, 0, 0, 0},
      {"27256", "open_pin=27", 0, 0x4000, 0, 0, 0, 0},
      // Crossed lines: the board's D1 reaches the part's D2 and the other way.
      {"27256", "swapped_data=D1:D2", 0, 0, 0x02, 0x04, 0x04, 0x02},
      {"27256", "swapped_data=D1:D2", 0, 0, 0x04, 0x02, 0x02, 0x04},
      // Two faults at once: a crossed line that is also held.
      {"27256", "swapped_data=D0:D7,stuck_data=D7:0", 0, 0, 0x01, 0x00, 0xFF, 0xFE},
      // The 28C256 has A14 on pin 1; the 27512 A15.
      {"28C256", "open_pin=1", 0, 0x4000, 0, 0, 0, 0},
      {"27512", "open_pin=1", 0, 0x8000, 0, 0, 0, 0},
      // 40 pins: D15 on pin 3, D0 on 19, A0 on 21, A9 on 31.
      {"271024", "open_pin=3", 0, 0, 0x0000, 0x8000, 0x0000, 0x8000},
      {"271024", "open_pin=19", 0, 0, 0x0000, 0x0001, 0x0000, 0x0001},
      {"271024", "open_pin=31", 0, 0x0200, 0, 0, 0, 0},
      {"271024", "stuck_data=D12:0", 0, 0, 0xFFFF, 0xEFFF, 0xFFFF, 0xEFFF},
      {"271024", "swapped_data=D7:D8", 0, 0, 0x0080, 0x0100, 0x0080, 0x0100},
  };
  for (const Wiring& c : cases) {
    SCOPED_TRACE(std::string(c.category) + " " + c.settings);
    SimSocket socket;
    ASSERT_EQ(socket.wire(settings_of(c.settings).lines, part_datasheet(c.category), c.category),
              "");
    EXPECT_EQ(socket.address(c.address_in), c.address_out);
    EXPECT_EQ(socket.to_part(c.driven), c.at_part);
    EXPECT_EQ(socket.to_board(c.part_drives), c.read);
  }
}

struct Refused {
  const char* category;
  const char* settings;
  const char* why;
};

TEST(SimSocket, AFaultThePartCannotHaveIsRefusedByName) {
  const Refused cases[] = {
      {"27256", "open_pin=14",
       "open_pin=14: pin 14 of a 27256 (28 pins) is a supply or control pin"},
      {"27256", "open_pin=20",
       "open_pin=20: pin 20 of a 27256 (28 pins) is a supply or control pin"},
      {"2764", "open_pin=26", "open_pin=26: pin 26 of a 2764 (28 pins) is a supply or control pin"},
      {"27256", "open_pin=29", "open_pin=29: a 27256 has 28 pins, no pin 29"},
      {"27256", "stuck_data=D8:0", "stuck_data=D8:0: a 27256 has no line D8"},
      {"27256", "stuck_addr=A15:1", "stuck_addr=A15:1: a 27256 has no line A15"},
      {"27256", "swapped_data=D7:D8", "swapped_data=D7:D8: a 27256 has no line D8"},
      // The first fault that does not fit, after one that does.
      {"27256", "open_pin=15,open_pin=28", "open_pin=28: pin 28 of a 27256"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(std::string(c.category) + " " + c.settings);
    SimSocket socket;
    const std::string why =
        socket.wire(settings_of(c.settings).lines, part_datasheet(c.category), c.category);
    EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
    // Refused: the socket stays sound.
    EXPECT_EQ(socket.to_board(0), 0);
    EXPECT_EQ(socket.address(0), 0);
  }
}

TEST(SimSocket, SettingsThatNameNoLineAreNotTaken) {
  for (const char* bad : {"stuck_data=D16:0", "stuck_data=D3:2", "stuck_data=3:0", "stuck_data=D3",
                          "stuck_addr=A20:0", "stuck_addr=D3:0", "open_pin=0", "open_pin=x",
                          "open_pin=2:1", "swapped_data=D1:D1", "swapped_data=D1"}) {
    SimSettings s;
    EXPECT_EQ(parse_sim_settings(bad, s), std::vector<std::string>{bad});
    EXPECT_TRUE(s.lines.empty()) << bad;
  }
  // They combine with the other settings.
  SimSettings s;
  EXPECT_TRUE(parse_sim_settings("erase=1,stuck=10:0 stuck_data=D3:1;open_pin=15", s).empty());
  EXPECT_TRUE(s.erase);
  EXPECT_EQ(s.stuck.size(), 1u);
  ASSERT_EQ(s.lines.size(), 2u);
  EXPECT_EQ(s.lines[1].setting, "open_pin=15");
}

}  // namespace
}  // namespace rw
