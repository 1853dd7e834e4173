// Bytes typed in the hex editor of the whole program, for every device of
// the bundled catalogue and both targets: the part (or the buffer) changes
// at the typed addresses and nowhere else, and the line redrawn after each
// write shows what the target then holds.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/base/text/hex_text.h"
#include "core/board/class_traits.h"
#include "core/device/category_table.h"
#include "core/transfer/buffer_memory.h"
#include "program_fixture.h"

namespace rw {
namespace {

using test::run_screen;
using test::ScreenWorkspace;

struct Device {
  std::string name;
  int ctg;
};

void PrintTo(const Device& d, std::ostream* os) { *os << d.name; }

// The records of the bundled ROM.CFG (line 12 on, 66 bytes a line).
std::vector<Device> bundled_devices() {
  ScreenWorkspace ws;
  const std::string cfg = ws.read("ROM.CFG");
  std::vector<Device> out;
  for (std::size_t at = 12 * 66; at + 66 <= cfg.size(); at += 66) {
    std::string name = cfg.substr(at, 20);
    name.erase(name.find_last_not_of(' ') + 1);
    out.push_back({name, std::stoi(cfg.substr(at + 20, 2))});
  }
  return out;
}

// Not blank and never 00h: a stray pulse of 00h (or of any byte that clears
// a bit) shows wherever it lands.
uint8_t pattern(std::size_t a) { return static_cast<uint8_t>(0x81 | ((a * 0x1D) & 0x7E)); }

// The cell of the part that byte address a reaches: a row that holds an
// address pin at 1 (the "SP" rows, row 17) puts every byte into the part's
// part with that address bit set.
std::size_t part_cell(const RomCategory& row, int32_t a) {
  int32_t held = row.hold_byte <= 2 ? row.hold_bit << (8 * row.hold_byte) : 0;
  held &= row.max_ad;
  const int32_t device_address = (a >> row.width) | held;
  return static_cast<std::size_t>((device_address << row.width) | (a & row.width));
}

// The sixteen bytes of line `line` (from address `line`) as the editor shows them.
template <typename ByteAt>
std::string dump_of(int32_t line, ByteAt byte_at) {
  std::string s;
  for (int i = 0; i < 16; ++i) {
    if (i > 0) s += ' ';
    s += ltohs(2, byte_at(line + i));
  }
  return s;
}

// Jump to 345h, 5Ah there, A5h on the byte after it (the cursor moved on),
// leave. The two writes: an odd and an even byte (the high and the low byte
// of a word on a 16-bit part); 345h is in the line the editor read last.
constexpr const char* kEdit = "J345{enter}5A{enter}A5{enter}{esc}";
constexpr int32_t kLine = 0x340;
const std::map<int32_t, uint8_t> kTyped = {{0x345, 0x5A}, {0x346, 0xA5}};

// The wait whose cursor (attribute E5h) stands on byte `column` of line 9.
int wait_with_cursor(const test::ScreenRun& run, int column) {
  for (std::size_t k = 0; k < run.waits.size(); ++k)
    if (run.attrs(k, 10 + 3 * column, 10, 2) == "R.") return static_cast<int>(k);
  return -1;
}

class HexEditorWrites : public ::testing::TestWithParam<Device> {};

TEST_P(HexEditorWrites, OnThePartOnlyTheTypedBytesChange) {
  const Device& d = GetParam();
  const RomCategory& row = *category_row(d.ctg);
  ScreenWorkspace ws;
  const std::size_t size = static_cast<std::size_t>(maxad1b_of(row)) + 1;
  std::string before(size, '\0');
  for (std::size_t a = 0; a < size; ++a) before[a] = static_cast<char>(pattern(a));
  for (const auto& [a, v] : kTyped) before[part_cell(row, a)] = '\xFF';
  ws.write("SOCKET.BIN", before);

  const auto run = run_screen({"-R" + d.name, "-MFS", "-Q"}, std::string("{enter}") + kEdit);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.keys_left, 0u);
  const std::string after = ws.read("SOCKET.BIN");
  ASSERT_EQ(after.size(), size);

  // A part without a programming method on this board (the flash rows)
  // takes nothing; every other part exactly the typed bytes.
  const bool programs =
      class_traits(row.alg).routine != nullptr || class_traits(row.alg).page_write;
  std::string expected = before;
  if (programs)
    for (const auto& [a, v] : kTyped) expected[part_cell(row, a)] = static_cast<char>(v);
  for (std::size_t a = 0; a < size; ++a)
    ASSERT_EQ(static_cast<uint8_t>(after[a]), static_cast<uint8_t>(expected[a]))
        << "part byte " << lx(static_cast<int32_t>(a));

  // After each write the line shows the part as it then is.
  std::string held = before;
  int column = 5;
  for (const auto& [a, v] : kTyped) {
    if (programs) held[part_cell(row, a)] = static_cast<char>(v);
    const int k = wait_with_cursor(run, ++column);
    ASSERT_GE(k, 0) << "no wait with the cursor on byte " << column;
    EXPECT_EQ(
        run.text(static_cast<std::size_t>(k), 10, 10, 47),
        dump_of(kLine, [&](int32_t b) { return static_cast<uint8_t>(held[part_cell(row, b)]); }))
        << "after the write at " << lx(a);
  }
}

TEST_P(HexEditorWrites, InTheBufferOnlyTheTypedBytesChangeAndThePartIsLeftAlone) {
  const Device& d = GetParam();
  ScreenWorkspace ws;
  const RomCategory& row = *category_row(d.ctg);
  const std::string part(static_cast<std::size_t>(maxad1b_of(row)) + 1, '\x3C');
  ws.write("SOCKET.BIN", part);

  std::vector<uint8_t> buffer;  // the buffer at the last wait
  const auto run = run_screen(
      {"-R" + d.name, "-MFS", "-Q"}, std::string("{down}{enter}") + kEdit, [](Context&) {},
      [](Context&, ScreenUi&) {},
      [&](Context& cx, std::size_t wait) {
        const int32_t n = cx.buffer.page_count() * BufferMemory::kPageSize;
        if (wait == 0)  // the target menu: the buffer is there, the editor not yet
          for (int32_t a = 0; a < n; ++a) cx.buffer.put(a, pattern(static_cast<std::size_t>(a)));
        buffer.resize(static_cast<std::size_t>(n));
        for (int32_t a = 0; a < n; ++a) buffer[static_cast<std::size_t>(a)] = cx.buffer.get(a);
      });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.keys_left, 0u);
  EXPECT_EQ(ws.read("SOCKET.BIN"), part);
  ASSERT_GT(buffer.size(), 0x400u);
  for (std::size_t a = 0; a < buffer.size(); ++a) {
    const auto typed = kTyped.find(static_cast<int32_t>(a));
    ASSERT_EQ(buffer[a], typed != kTyped.end() ? typed->second : pattern(a))
        << "buffer byte " << lx(static_cast<int32_t>(a));
  }
  std::map<int32_t, uint8_t> held;
  int column = 5;
  for (const auto& [a, v] : kTyped) {
    held[a] = v;
    const int k = wait_with_cursor(run, ++column);
    ASSERT_GE(k, 0) << "no wait with the cursor on byte " << column;
    EXPECT_EQ(run.text(static_cast<std::size_t>(k), 10, 10, 47),
              dump_of(kLine,
                      [&](int32_t b) {
                        return held.count(b) ? held[b] : pattern(static_cast<std::size_t>(b));
                      }))
        << "after the write at " << lx(a);
  }
}

INSTANTIATE_TEST_SUITE_P(BundledCatalogue, HexEditorWrites, ::testing::ValuesIn(bundled_devices()),
                         [](const ::testing::TestParamInfo<Device>& p) {
                           std::string n;
                           for (char c : p.param.name)
                             n += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
                           return n;
                         });

}  // namespace
}  // namespace rw
