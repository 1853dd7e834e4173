// Byte output and input on the board's I/O ports D0h-DEh: the only path to
// the programmer board. A real board, the simulated board and the tracing
// port used by the tests all stand behind this interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rw {

// The low eight bits of a value, as a port byte.
constexpr uint8_t low_byte(int v) { return static_cast<uint8_t>(v & 0xFF); }

// How the programming routines drive the board.
//   standard  the board's protocol sequences write for write, with two
//             exceptions that alter no sequence: the check before the first
//             pulse, and no routine at all for a unit the image wants as FFh
//             where the part reads FFh (a pulse there changes no cell).
//   fast      as standard, and the address latches written only when their
//             value changes, the EEPROM write cycle polled (DQ7/DQ6) instead
//             of waited out: quicker, but not measured on a real board.
//   exact     write for write without exception: every unit pulsed (the
//             check before the first pulse still runs).
enum class Sequences : uint8_t { standard, fast, exact };

// One kind of fault the board saw at the part during an operation: a rule of
// the part's data sheet that was broken, how often, and where first.
struct BoardProblem {
  std::string text;            // what happened, in words
  int32_t first_address = -1;  // device address of the first one; -1: none applies
  uint64_t count = 0;
  bool fails = true;  // false: a warning that leaves the operation's result alone
};

class BoardPort {
 public:
  virtual ~BoardPort() = default;
  virtual void out(uint8_t port, uint8_t value) = 0;
  virtual uint8_t in(uint8_t port) = 0;

  // The faults seen since the last call, each kind once with its count. A
  // real board sees nothing of the kind: only the simulated one checks the
  // part against its data sheet.
  virtual std::vector<BoardProblem> take_problems() { return {}; }
  // The time that has passed on the board (timer periods and bus cycles)
  // since it was made, in nanoseconds; -1 when the board cannot tell.
  virtual int64_t device_time_ns() const { return -1; }
  // How the board is to be driven (Sequences above).
  virtual Sequences sequences() const { return Sequences::standard; }
  // Why the board must not be powered for the part now in the socket (the
  // simulated board: an image file that holds another part); empty when it
  // may be. Asked before every power-up.
  virtual std::string power_refusal() { return {}; }
  // The file the board keeps the part's contents in (the simulated board's
  // image file); empty for none. A job must never write its data there.
  virtual std::string part_file() const { return {}; }
  // The operator has put the next part of a production run in the socket,
  // the part-th of the run (1, 2 ...), while the board is off. The
  // simulated board takes that part's image file; a real board has nothing
  // to do (no port is touched).
  virtual void insert_part(int part) { (void)part; }
};

}  // namespace rw
