// The GNU long options of the jobs (--device, --write FILE, --format NAME,
// --top 0x8000, --count 32k ...) and of the batch face (--batch, --dry-run,
// --quiet, --repeat[=N], --list-devices[=PATTERN], --json, --log=FILE) and the
// language of the
// texts (--lang=en). romwriter takes all but
// --batch, --dry-run and --quiet, with its own medium codes. Each job option stands for
// its single-letter option: the arguments are turned into the letters they
// mean, in their order, so that the letters' own rules (left to right, the
// later one wins, the same messages) hold for both.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/state/serial_number.h"
#include "core/base/text/language.h"

namespace rw {

enum class Program;

struct BatchArgs {
  bool batch = false;    // --batch (also implied by --dry-run)
  bool dry_run = false;  // --dry-run
  bool quiet = false;    // --quiet: standard output carries only data
  // --top, or --count other than all: a window given that batch mode takes
  // as it is (never cut at the end of the source).
  bool window_given = false;
  bool list_devices = false;
  // --list-devices=PATTERN or --list-devices PATTERN; empty: every entry
  std::string list_pattern;
  bool json = false;         // --json
  std::string log_file;      // --log=FILE; empty: no job log
  std::optional<Lang> lang;  // --lang=NAME (ja, en); nothing: ROMW_LANG decides
  // --serial=ADDR,START[,STEP[,FORMAT]] and --serial-file=FILE.
  SerialNumber serial;
  // --diagnose: a failed Write or Verify reads its window once more for the
  // diagnosis of its differences.
  bool diagnose = false;
  // --repeat[=N] (with --batch): the job once per part, the next part asked
  // for on the terminal; N parts at most (decimal), 0: until the operator
  // stops.
  bool repeat = false;
  int repeat_parts = 0;
  // The single-letter options, given or made from the long ones, in order.
  std::vector<std::string> letters;
  // A usage error in the long options (the whole message, without the
  // program name); empty when there is none.
  std::string error;
};

// Reads the arguments (without the program name). --help and --version are
// answer_long_options' and never reach here.
BatchArgs parse_batch_args(Program program, std::span<const char* const> args);

// How many arguments after arg belong to it when arg is one of the long
// options above ("--write" 1, "--write=F" 0, "--copy" 2, "--batch" 0); -1
// for an argument that is none of them.
int long_option_values(Program program, std::string_view arg);

// True when the arguments ask for batch mode (--batch or --dry-run).
bool batch_requested(std::span<const char* const> args);

// A number of a long option: hexadecimal with or without "0x", a leading
// "-" where negative is allowed; with a "k" or "M" suffix a count of KiB or
// MiB (decimal digits, or hexadecimal after "0x"). False for anything else
// or a value beyond 32 bits.
bool parse_long_number(std::string_view text, bool allow_negative, long long& value);

}  // namespace rw
