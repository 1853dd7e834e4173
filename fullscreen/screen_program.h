// The program romwriter: the full-screen front end on a terminal, or
// headless with its keys from a script (ROMW_KEYS) for tests and scripts.
#pragma once

#include <span>

#include "core/base/text/language.h"

namespace rw {

class JobObserver;

// Runs the program with its arguments (without the program name) and gives
// back the exit status: 0, or 1 after a fatal error. observer (the job log)
// follows the operations; null: nobody. lang: the language of the texts.
int romwriter_main(std::span<const char* const> args, JobObserver* observer = nullptr,
                   Lang lang = Lang::ja);

}  // namespace rw
