/*
 * Builds the simulated board from defaults overlaid with the environment's settings, reporting
 * each rejected setting on the console without giving up.
 */
#include "platform/default_board.h"

#include <cstdlib>

#include "core/job/console.h"
#include "core/job/context.h"
#include "platform/sim_board.h"

namespace rw {

std::unique_ptr<BoardPort> make_default_board(const Context& cx) {
  SimSettings settings;
  if (const char* text = std::getenv(kSimEnvironment)) {
    for (const std::string& bad : parse_sim_settings(text, settings)) {
      cx.console->write(std::string(kSimEnvironment) + ": setting ignored: " + bad + "\n");
    }
  }
  // The board keeps this pointer, so cx has to outlive it.
  auto board = std::make_unique<SimBoard>(&cx.device.setup, std::move(settings));
  board->report_to(cx.console);
  return board;
}

}  // namespace rw
