/*
 * Turns a board choice into a BoardPort that is ready to use. The text before the first comma
 * picks the kind of board and the text after it the sequences, which are checked first for either
 * kind. For the real board the lock comes first, then the port permission, then the look at the
 * ports the system's drivers hold, and a step that fails goes to refuse. The simulated board takes
 * its settings from the second string and is tied to the context's device setup, console and write
 * seam.
 */
#include "platform/board/default_board.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "core/base/services/console.h"
#include "core/base/services/program_exit.h"
#include "core/base/state/context.h"
#include "core/base/text/strf.h"
#include "platform/sim/sim_board.h"

namespace rw {

namespace {

// Needs cx.console to be set. Because it never returns, the code after a call can rely on the
// refused condition being false without an else branch.
[[noreturn]] void refuse(const Context& cx, const std::string& text) {
  cx.console->write_error(text + "\n");
  program_exit(1);
}

}  // namespace

std::unique_ptr<BoardPort> make_board(const Context& cx, const BoardChoice& choice) {
  const std::string_view value = choice.board != nullptr ? choice.board : "";
  // The board's kind, then its sequences: "ioport,exact".
  const std::size_t comma = value.find(',');
  // With no comma the position is npos and substr keeps the whole value. "ioport,fast" splits into
  // "ioport" and "fast", while ",exact" leaves an empty kind, which means the simulated board.
  const std::string_view kind = value.substr(0, comma);
  const std::string_view sequences =
      comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
  // Only the first comma splits, so "sim,exact,fast" gives the sequences "exact,fast" and is
  // refused. A bare trailing comma counts as no choice.
  if (!sequences.empty() && sequences != "exact" && sequences != "fast") {
    refuse(cx,
           std::string(kBoardEnvironment) + "=" + std::string(value) +
               ": unknown sequences (\"exact\" the board's protocol without exception, \"fast\" "
               "the sequences made for speed, not measured on a real board)");
  }
  const Sequences asked = sequences == "exact"  ? Sequences::exact
                          : sequences == "fast" ? Sequences::fast
                                                : Sequences::standard;
  if (kind == "ioport") {
    // One program at a time on the board, from before its first port
    // access to its power-down: two would interleave their power and Vpp
    // sequences.
    ProcessLock lock;
    if (!lock.take(kBoardLockName)) {
      refuse(cx, std::string(kBoardEnvironment) + "=" + std::string(value) +
                     ": the board is in use by another romwriter" +
                     (lock.holder() > 0
                          ? strf(" (process %d)", static_cast<int>(lock.holder()))
                          : std::string(" (") + std::strerror(lock.error_number()) + ")"));
    }
    std::string reason;
    auto board = IoPortBoard::open(choice.request, reason);
    if (!board) {
      refuse(cx, std::string(kBoardEnvironment) + "=" + std::string(value) +
                     ": no access to the board's I/O ports D0h-DEh (" + reason +
                     "): run the program as root or give it the capability CAP_SYS_RAWIO");
    }
    std::ifstream file(choice.ioports != nullptr ? choice.ioports : kSystemIoports);
    const std::string held = board_ports_claim(
        std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
    if (!held.empty()) {
      board.reset();  // gives the ports back untouched
      refuse(cx, std::string(kBoardEnvironment) + "=" + std::string(value) +
                     ": a driver of this system holds the board's I/O ports D0h-DEh (" + held +
                     "): on a PC/AT they belong to the second DMA controller, and driving them "
                     "can hang the machine");
    }
    board->set_sequences(asked);
    // The local lock ends with this block, so it is moved into the board that is returned.
    board->hold(std::move(lock));
    return board;
  }
  if (!kind.empty() && kind != "sim") {
    refuse(cx, std::string(kBoardEnvironment) + "=" + std::string(value) +
                   ": unknown board (\"sim\" the simulated board, \"ioport\" the real one)");
  }
  SimSettings settings;
  if (choice.sim != nullptr) {
    // A bad setting is reported but does not end the program, unlike a bad board value.
    for (const std::string& bad : parse_sim_settings(choice.sim, settings)) {
      cx.console->write_error(std::string(kSimEnvironment) + ": setting ignored: " + bad + "\n");
    }
  }
  // Without named sequences asked is standard, and assigning it regardless would overwrite what
  // the settings already hold.
  if (!sequences.empty()) settings.sequences = asked;  // ROMW_BOARD has the last word
  // The board gets the address of the setup inside cx, so cx must outlive it.
  auto board = std::make_unique<SimBoard>(&cx.device.setup, std::move(settings));
  board->report_to(cx.console);
  board->write_through(cx.write_seam);
  return board;
}

std::unique_ptr<BoardPort> make_default_board(const Context& cx) {
  // getenv gives null for an unset variable, and the other two members keep their defaults.
  return make_board(cx, {std::getenv(kBoardEnvironment), std::getenv(kSimEnvironment)});
}

}  // namespace rw
