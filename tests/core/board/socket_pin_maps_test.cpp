// Each category row's socket pin map: its lines are those of the part (as
// many address lines as the part has words, 8 or 16 data lines), every line
// on a pin of its own inside the package, and the pins the data sheets give.
#include "core/board/pins/socket_pin_maps.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/board/part_datasheet.h"
#include "core/device/category_table.h"

namespace rw {
namespace {

int address_lines(const RomCategory& row) {
  int n = 0;
  while ((int64_t{1} << n) < int64_t{row.max_ad} + 1) ++n;
  return n;
}

TEST(SocketPins, EveryRowHasAMapWithTheLinesOfItsPart) {
  for (const RomCategory& row : kCategoryTable) {
    SCOPED_TRACE(row.name);
    const PartDatasheet* sheet = find_part_datasheet(row.name);
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->pins, nullptr);
    const SocketPinMap& m = *sheet->pins;
    const int data = row.width == 1 ? 16 : 8;
    if (row.width == 1) {
      EXPECT_EQ(m.pin_count, 40);
    } else {
      EXPECT_TRUE(m.pin_count == 24 || m.pin_count == 28 || m.pin_count == 32) << +m.pin_count;
    }
    std::set<int> used;
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(m.data[i] != 0, i < data) << "D" << i;
      if (m.data[i] != 0) {
        EXPECT_TRUE(used.insert(m.data[i]).second) << "D" << i << " shares a pin";
      }
    }
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(m.address[i] != 0, i < address_lines(row)) << "A" << i;
      if (m.address[i] != 0) {
        EXPECT_TRUE(used.insert(m.address[i]).second) << "A" << i << " shares a pin";
      }
    }
    for (int pin : used) EXPECT_LE(pin, m.pin_count) << "pin " << pin;
    // The line behind each pin is the one the map puts there.
    for (int i = 0; i < data; ++i) {
      const PinLine at = line_at_pin(m, m.data[i]);
      EXPECT_TRUE(at.role == PinRole::data && at.line == i) << "D" << i;
    }
  }
}

struct KnownPin {
  const char* category;
  int pin;
  PinRole role;
  int line;
};

// Pins of the data sheets, chiefly those where families of one package
// differ (pins 1, 26 and 27 of the 28-pin parts, 1, 30 and 31 of the 32-pin
// ones), and pins no part has.
TEST(SocketPins, PinsOfTheDataSheets) {
  const KnownPin cases[] = {
      {"27256", 15, PinRole::data, 3},      {"27256", 2, PinRole::address, 12},
      {"27256", 14, PinRole::other, -1},    {"27256", 27, PinRole::address, 14},
      {"27256", 1, PinRole::other, -1},     {"27256", 29, PinRole::absent, -1},
      {"27256", 0, PinRole::absent, -1},    {"2764", 26, PinRole::other, -1},
      {"2764", 27, PinRole::other, -1},     {"27128", 26, PinRole::address, 13},
      {"27512", 1, PinRole::address, 15},   {"28C256", 1, PinRole::address, 14},
      {"28C256", 27, PinRole::other, -1},   {"2716", 19, PinRole::address, 10},
      {"2716", 21, PinRole::other, -1},     {"2732", 21, PinRole::address, 11},
      {"2716", 9, PinRole::data, 0},        {"27010", 2, PinRole::address, 16},
      {"27010", 31, PinRole::other, -1},    {"27040", 31, PinRole::address, 18},
      {"27080", 1, PinRole::address, 19},   {"27010", 21, PinRole::data, 7},
      {"271024", 19, PinRole::data, 0},     {"271024", 3, PinRole::data, 15},
      {"271024", 10, PinRole::data, 8},     {"271024", 21, PinRole::address, 0},
      {"271024", 31, PinRole::address, 9},  {"271024", 30, PinRole::other, -1},
      {"271024", 38, PinRole::other, -1},   {"272048", 38, PinRole::address, 16},
      {"274096", 39, PinRole::address, 17}, {"271024", 41, PinRole::absent, -1},
  };
  for (const KnownPin& c : cases) {
    const PinLine at = line_at_pin(*part_datasheet(c.category).pins, c.pin);
    EXPECT_EQ(static_cast<int>(at.role), static_cast<int>(c.role))
        << c.category << " pin " << c.pin;
    EXPECT_EQ(at.line, c.line) << c.category << " pin " << c.pin;
  }
}

}  // namespace
}  // namespace rw
