// A Write and then a Verify and a Read on a faulty socket of the simulated
// board (ROMW_SIM's line faults), on a byte-wide 27C256 and a word-wide
// 27C1024: what the part holds afterwards (the socket's image file), what
// the board reads back through the socket, and how the runs end. A blank
// part goes into the socket for each case.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "tty_run.h"

namespace rw {
namespace {

using namespace std::string_literals;
using test::TtyResult;
using test::Workspace;

using Bytes = std::string;
using Model = std::function<Bytes(const Bytes& image)>;

Bytes blank(std::size_t n) { return Bytes(n, '\xff'); }

// `base` with `part` put at byte address `at`.
Bytes with(Bytes base, std::size_t at, const Bytes& part) {
  base.replace(at, part.size(), part);
  return base;
}

// Each unit (byte, or little-endian word) of `bytes` through f.
Bytes per_unit(const Bytes& bytes, int width, const std::function<unsigned(unsigned)>& f) {
  Bytes out = bytes;
  for (std::size_t a = 0; a < out.size(); a += static_cast<std::size_t>(width)) {
    unsigned u = static_cast<uint8_t>(out[a]);
    if (width == 2) u |= static_cast<unsigned>(static_cast<uint8_t>(out[a + 1])) << 8;
    u = f(u);
    out[a] = static_cast<char>(u & 0xFF);
    if (width == 2) out[a + 1] = static_cast<char>(u >> 8);
  }
  return out;
}

unsigned swap_bits(unsigned u, int i, int j) {
  const unsigned bi = (u >> i) & 1u;
  const unsigned bj = (u >> j) & 1u;
  return (u & ~((1u << i) | (1u << j))) | (bi << j) | (bj << i);
}

// The first unit where two images differ, as "address: got want" (hex), or
// "same" (so that a failure shows where, not two long strings).
std::string first_difference(const Bytes& got, const Bytes& want) {
  if (got.size() != want.size()) {
    return "size " + std::to_string(got.size()) + " not " + std::to_string(want.size());
  }
  for (std::size_t a = 0; a < got.size(); ++a) {
    if (got[a] != want[a]) {
      char text[64];
      std::snprintf(text, sizeof text, "%zx: %02x not %02x", a, static_cast<uint8_t>(got[a]),
                    static_cast<uint8_t>(want[a]));
      return text;
    }
  }
  return "same";
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

struct FaultCase {
  const char* part;
  std::size_t bytes;
  const char* write_socket;  // ROMW_SIM of the Write
  const char* read_socket;   // ROMW_SIM of the Verify and the Read
  int cant_write;            // "Can't writed" reports of the Write
  bool not_blank;            // the Write stopped at its check: the part looked programmed
  bool write_ok, verify_ok;
  Model holds;  // what the part holds after the Write
  Model reads;  // what the board reads back through read_socket
};

TEST(SocketFaults, WriteVerifyAndReadThroughAFaultySocket) {
  const Model same = [](const Bytes& p) { return p; };
  const std::size_t k32 = 0x8000;
  const std::size_t k128 = 0x20000;
  const FaultCase cases[] = {
      // A good socket: the part holds the image and reads it back.
      {"27C256", k32, "", "", 0, false, true, true, same, same},
      // D3 held low: a blank part reads F7h, looks programmed, and the Write
      // stops at its check with nothing programmed.
      {"27C256", k32, "stuck_data=D3:0", "stuck_data=D3:0", 0, true, false, false,
       [](const Bytes& p) { return blank(p.size()); },
       [](const Bytes& p) { return Bytes(p.size(), '\xf7'); }},
      // D3 held high, or its pin (15) open: bit 3 never programs; the first
      // two bytes that want it at 0 fail and stop the Write, programmed
      // through the line (00h and 01h became 08h and 09h).
      {"27C256", k32, "stuck_data=D3:1", "stuck_data=D3:1", 2, false, false, false,
       [](const Bytes& p) { return with(blank(p.size()), 0, "\x08\x09"); },
       [](const Bytes& p) { return with(blank(p.size()), 0, "\x08\x09"); }},
      {"27C256", k32, "open_pin=15", "open_pin=15", 2, false, false, false,
       [](const Bytes& p) { return with(blank(p.size()), 0, "\x08\x09"); },
       [](const Bytes& p) { return with(blank(p.size()), 0, "\x08\x09"); }},
      // A12 held low: 1000h-1fffh reach the cells of 0000h-0fffh, which hold
      // other data; the Write fails at 1000h and 1001h. Reading, 1000h-1fffh
      // show 0000h-0fffh again, 3000h-3fffh show 2000h-2fffh.
      {"27C256", k32, "stuck_addr=A12:0", "stuck_addr=A12:0", 2, false, false, false,
       [](const Bytes& p) { return with(blank(p.size()), 0, p.substr(0, 0x1000)); },
       [](const Bytes& p) {
         return with(with(blank(p.size()), 0, p.substr(0, 0x1000)), 0x1000, p.substr(0, 0x1000));
       }},
      // A12's pin (2) open: it floats high, so 0000h-0fffh land in 1000h-1fffh.
      {"27C256", k32, "open_pin=2", "open_pin=2", 2, false, false, false,
       [](const Bytes& p) { return with(blank(p.size()), 0x1000, p.substr(0, 0x1000)); },
       [](const Bytes& p) {
         return with(with(blank(p.size()), 0, p.substr(0, 0x1000)), 0x1000, p.substr(0, 0x1000));
       }},
      // D1 and D2 crossed: the part holds the bits swapped, the same socket
      // swaps them back, so the Write and the Verify pass ...
      {"27C256", k32, "swapped_data=D1:D2", "swapped_data=D1:D2", 0, false, true, true,
       [](const Bytes& p) { return per_unit(p, 1, [](unsigned u) { return swap_bits(u, 1, 2); }); },
       same},
      // ... but a part written on a good socket reads with the bits swapped.
      {"27C256", k32, "", "swapped_data=D1:D2", 0, false, true, false, same,
       [](const Bytes& p) {
         return per_unit(p, 1, [](unsigned u) { return swap_bits(u, 1, 2); });
       }},
      // An EEPROM's commands go through the socket too: through D3 held low
      // or D1 and D2 crossed, its unlock sequence (AAh 55h A0h) arrives
      // garbled, the part stays write-protected and takes nothing.
      {"AT28C256", k32, "stuck_data=D3:0", "stuck_data=D3:0", 0, false, false, false,
       [](const Bytes& p) { return blank(p.size()); },
       [](const Bytes& p) { return Bytes(p.size(), '\xf7'); }},
      {"AT28C256", k32, "swapped_data=D1:D2", "swapped_data=D1:D2", 0, false, false, false,
       [](const Bytes& p) { return blank(p.size()); },
       [](const Bytes& p) { return blank(p.size()); }},
      // The word-wide part: a good socket.
      {"27C1024", k128, "", "", 0, false, true, true, same, same},
      // D12 held low: the odd bytes (D8-D15) of a blank part read EFh.
      {"27C1024", k128, "stuck_data=D12:0", "stuck_data=D12:0", 0, true, false, false,
       [](const Bytes& p) { return blank(p.size()); },
       [](const Bytes& p) {
         return per_unit(blank(p.size()), 2, [](unsigned) { return 0xEFFFu; });
       }},
      // D15's pin (3) open: the first two words, 0100h and 0302h, program as
      // 8100h and 8302h.
      {"27C1024", k128, "open_pin=3", "open_pin=3", 2, false, false, false,
       [](const Bytes& p) { return with(blank(p.size()), 0, "\x00\x81\x02\x83"s); },
       [](const Bytes& p) { return with(blank(p.size()), 0, "\x00\x81\x02\x83"s); }},
      // A12 held low: words 1000h-1fffh (byte addresses 2000h-3fffh) reach
      // the cells of words 0000h-0fffh.
      {"27C1024", k128, "stuck_addr=A12:0", "stuck_addr=A12:0", 2, false, false, false,
       [](const Bytes& p) { return with(blank(p.size()), 0, p.substr(0, 0x2000)); },
       [](const Bytes& p) {
         return with(with(blank(p.size()), 0, p.substr(0, 0x2000)), 0x2000, p.substr(0, 0x2000));
       }},
      // A12's pin (34) open: words 0000h-0fffh land in 1000h-1fffh (byte
      // addresses 2000h-3fffh); the Write fails at words 1000h and 1001h.
      {"27C1024", k128, "open_pin=34", "open_pin=34", 2, false, false, false,
       [](const Bytes& p) { return with(blank(p.size()), 0x2000, p.substr(0, 0x2000)); },
       [](const Bytes& p) {
         return with(with(blank(p.size()), 0, p.substr(0, 0x2000)), 0x2000, p.substr(0, 0x2000));
       }},
      // D7 and D8 crossed: a bit moves between the byte lanes and back.
      {"27C1024", k128, "swapped_data=D7:D8", "swapped_data=D7:D8", 0, false, true, true,
       [](const Bytes& p) { return per_unit(p, 2, [](unsigned u) { return swap_bits(u, 7, 8); }); },
       same},
      // The line faults combine with the cell faults: the stuck cell (byte
      // 10h, the low byte of word 8) is read through the crossed lines.
      {"27C1024", k128, "", "swapped_data=D7:D8,stuck=10:0", 0, false, true, false, same,
       [](const Bytes& p) {
         return per_unit(with(p, 0x10, Bytes(1, '\0')), 2,
                         [](unsigned u) { return swap_bits(u, 7, 8); });
       }},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(std::string(c.part) + " written on [" + c.write_socket + "], read on [" +
                 c.read_socket + "]");
    Workspace ws;
    const Bytes image = test::pattern(c.bytes);
    ws.write("IMAGE.BIN", image);
    const std::string r = std::string("-R") + c.part;
    const TtyResult w =
        test::run_tty(ws, {r, "-MW", "-S1", "-TIMAGE.BIN", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
                      "", {std::string("ROMW_SIM=") + c.write_socket});
    EXPECT_EQ(count(w.out, "Can't writed \n"), c.cant_write) << w.out;
    EXPECT_EQ(count(w.err, "The part is not blank"), c.not_blank ? 1 : 0) << w.err;
    EXPECT_EQ(w.status, c.write_ok ? 5 : 0) << w.out << w.err;
    // No image file: the part was never changed.
    const Bytes held = ws.exists("SOCKET.BIN") ? ws.read("SOCKET.BIN") : blank(c.bytes);
    EXPECT_EQ(first_difference(held, c.holds(image)), "same") << "the part";

    const std::string env = std::string("ROMW_SIM=") + c.read_socket;
    const TtyResult v = test::run_tty(
        ws, {r, "-MV", "-S1", "-TIMAGE.BIN", "-I1", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"}, "",
        {env});
    EXPECT_EQ(count(v.out, "Verify ok \n"), c.verify_ok ? 1 : 0) << v.out;
    EXPECT_EQ(v.status, c.verify_ok ? 5 : 0) << v.out << v.err;
    const TtyResult rd = test::run_tty(
        ws, {r, "-MR", "-U1", "-VBACK.BIN", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"}, "", {env});
    EXPECT_EQ(rd.status, 5) << rd.out << rd.err;
    EXPECT_EQ(first_difference(ws.read("BACK.BIN"), c.reads(image)), "same") << "the read-back";
  }
}

// A pin the part has no line behind, or does not have, cannot be left open:
// the board is not powered, the part is left as it is, and the setting is
// named on standard error and in the Result line.
TEST(SocketFaults, APinThatCannotFloatIsRefusedAndNothingIsPowered) {
  struct Refusal {
    const char* part;
    const char* setting;
    const char* why;
  };
  const Refusal cases[] = {
      {"27C256", "open_pin=14",
       "open_pin=14: pin 14 of a 27256 (28 pins) is a supply or control pin"},
      {"27C256", "open_pin=22",
       "open_pin=22: pin 22 of a 27256 (28 pins) is a supply or control pin"},
      {"27C256", "open_pin=29", "open_pin=29: a 27256 has 28 pins, no pin 29"},
      {"27C256", "erase=1 stuck_data=D8:1", "stuck_data=D8:1: a 27256 has no line D8"},
      {"27C1024", "open_pin=11",
       "open_pin=11: pin 11 of a 271024 (40 pins) is a supply or control pin"},
      {"27C1024", "open_pin=20",
       "open_pin=20: pin 20 of a 271024 (40 pins) is a supply or control pin"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(std::string(c.part) + " " + c.setting);
    Workspace ws;
    ws.write("IMAGE.BIN", test::pattern(0x8000));
    const std::string env = std::string("ROMW_SIM=") + c.setting;
    const std::string r = std::string("-R") + c.part;
    const TtyResult w = test::run_tty(
        ws, {r, "-MW", "-S1", "-TIMAGE.BIN", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"}, "", {env});
    const std::string line = std::string("ROMW_SIM: ") + c.why;
    EXPECT_EQ(w.out, "Write command \n");
    EXPECT_EQ(w.err.rfind(line, 0), 0u) << w.err;
    EXPECT_NE(w.err.find("the board was not powered\n"), std::string::npos) << w.err;
    EXPECT_NE(w.err.find("FAILED: " + line), std::string::npos) << w.err;
    EXPECT_EQ(w.status, 0);
    EXPECT_FALSE(ws.exists("SOCKET.BIN"));
    const TtyResult rd = test::run_tty(ws, {r, "-MRR", "-A10", "-Q"}, "", {env});
    EXPECT_EQ(rd.err.rfind(line, 0), 0u) << rd.err;
    EXPECT_EQ(rd.status, 0);
  }
}

}  // namespace
}  // namespace rw
