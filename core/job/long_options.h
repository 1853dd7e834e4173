// The GNU long options of both programs: --help and --version are answered
// before anything else happens (no configuration file is opened, no board is
// touched, nothing is read from standard input). The job and batch options
// (batch_args.h) are passed over with their values; any other argument that
// begins with "--" is an unknown option. The single-letter options are
// parse_option's (options.h) and are left alone here.
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "core/base/state/context.h"

namespace rw {

// The name of the program as its messages show it.
const char* program_name(Program program);

// The short usage printed by --help and the text printed by --version.
std::string usage_text(Program program);
std::string version_text(Program program);

// Looks at the arguments (without the program name); the first one that
// begins with "--" decides. --help prints the usage and --version the
// version on out, result 0 (1 after a message on err when out cannot take
// the text); any other prints an unknown-option message on err, result 1
// (2 in batch mode).
// No such argument: no result, the program starts as usual.
std::optional<int> answer_long_options(Program program, std::span<const char* const> args,
                                       std::FILE* out, std::FILE* err);

}  // namespace rw
