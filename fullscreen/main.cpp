// romwriter: the full-screen program.
#include <span>

#include "fullscreen/screen_program.h"

int main(int argc, char** argv) {
  const std::span<const char* const> args(argv + 1,
                                          static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  return rw::romwriter_main(args);
}
