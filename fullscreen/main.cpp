// romwriter: the full-screen program.
#include <cstdio>
#include <span>

#include "core/job/long_options.h"
#include "fullscreen/screen_program.h"

int main(int argc, char** argv) {
  const std::span<const char* const> args(argv + 1,
                                          static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  // Before the terminal goes to raw mode and the configuration is read.
  if (const auto status = rw::answer_long_options(rw::Program::romwriter, args, stdout, stderr)) {
    return *status;
  }
  return rw::romwriter_main(args);
}
