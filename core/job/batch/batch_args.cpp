/*
 * Turns the long options into the single-letter options they stand for and collects the settings
 * that have no letter. parse_batch_args walks the arguments: split finds the table row,
 * long_option_values says how many arguments must follow, and take_job_option or take_setting acts
 * on the values. Translator appends the letters and remembers where each file letter went, so that
 * finish can insert the medium codes once the formats are known. Checks of one option against
 * another wait until the walk has ended, and finish comes last.
 */
#include "core/job/batch/batch_args.h"

#include <array>
#include <optional>
#include <utility>

#include "core/base/state/context.h"
#include "core/base/state/program_rules.h"
#include "core/base/text/strf.h"
#include "core/job/batch/batch_formats.h"

namespace rw {
namespace {

enum class Kind {
  device,
  write,
  read,
  verify,
  blank_check,
  erase,
  copy,
  format,
  align,
  top,
  count,
  offset,
  batch,
  dry_run,
  quiet,
  list_devices,
  json,
  log,
  lang,
  serial,
  serial_file,
  diagnose,
  repeat,
};

struct LongOption {
  const char* name;
  Kind kind;
  int values;          // arguments it takes (a joined "=value" counts for one)
  bool optional;       // its value may be left out (only joined: --list-devices[=P])
  bool both_programs;  // romwriter has it too (the jobs, the catalogue, the log)
};

// The number of rows must equal the array size: a std::array with fewer rows still compiles, and
// split would then compare against a null name.
constexpr std::array<LongOption, 23> kLongOptions = {{
    {"device", Kind::device, 1, false, true},
    {"write", Kind::write, 1, false, true},
    {"read", Kind::read, 1, false, true},
    {"verify", Kind::verify, 1, false, true},
    {"blank-check", Kind::blank_check, 0, false, true},
    {"erase", Kind::erase, 0, false, true},
    {"copy", Kind::copy, 2, false, true},
    {"format", Kind::format, 1, false, true},
    {"align", Kind::align, 1, false, true},
    {"top", Kind::top, 1, false, true},
    {"count", Kind::count, 1, false, true},
    {"offset", Kind::offset, 1, false, true},
    {"batch", Kind::batch, 0, false, false},
    {"dry-run", Kind::dry_run, 0, false, false},
    {"quiet", Kind::quiet, 0, false, false},
    {"list-devices", Kind::list_devices, 0, true, true},
    {"json", Kind::json, 0, false, true},
    {"log", Kind::log, 1, false, true},
    {"lang", Kind::lang, 1, false, true},
    {"serial", Kind::serial, 1, false, false},
    {"serial-file", Kind::serial_file, 1, false, false},
    {"diagnose", Kind::diagnose, 0, false, false},
    {"repeat", Kind::repeat, 0, true, false},
}};

struct Split {
  const LongOption* option = nullptr;
  bool joined = false;  // "--name=value"
  std::string_view value;
};

// Names match in full, without abbreviations. The first '=' divides name and value, so
// "--write=a=b" gives the value "a=b". The value is a view into the argument itself, and option
// stays null for an unknown name.
Split split(std::string_view arg) {
  Split s;
  if (!arg.starts_with("--")) return s;
  std::string_view name = arg.substr(2);
  const std::size_t eq = name.find('=');
  if (eq != std::string_view::npos) {
    s.joined = true;
    s.value = name.substr(eq + 1);
    name = name.substr(0, eq);
  }
  for (const LongOption& o : kLongOptions) {
    if (name == o.name) s.option = &o;
  }
  return s;
}

// A file named by a job option, waiting for its --format.
struct FileSlot {
  // True for a file the job writes (-V, -U), false for one it reads (-T, -S).
  bool output = false;
  std::string name;
  std::optional<Medium> format;
};

class Translator {
 public:
  Translator(Program program, BatchArgs& out) : rules_(program_rules(program)), out_(out) {}

  // Refuses a second long operation even when it repeats the first. An -M letter given directly
  // does not pass through here and is not counted.
  void operation(std::string_view option, const char* mode) {
    if (!mode_option_.empty()) {
      fail(strf("option '--%.*s' and option '--%s' name two operations; one job runs at a time",
                static_cast<int>(option.size()), option.data(), mode_option_.c_str()));
      return;
    }
    mode_option_ = std::string(option);
    out_.letters.push_back(std::string("-M") + mode);
  }
  void file(bool output, std::string_view name) {
    const std::size_t at = out_.letters.size();
    out_.letters.push_back(std::string(output ? "-V" : "-T") + std::string(name));
    slots_.push_back({output, std::string(name), std::nullopt});
    slot_at_.push_back(at);
  }
  void format(std::string_view name) {
    const std::optional<Medium> f = format_by_name(name);
    if (!f) {
      fail(strf("option '--format': unknown format '%.*s' (%s)", static_cast<int>(name.size()),
                name.data(), format_names(", ").c_str()));
      return;
    }
    // The file named just before it.
    if (slots_.empty()) {
      fail(
          "option '--format' names the format of the file given just before it (--write, "
          "--read, --verify or --copy); no file is named before it");
      return;
    }
    FileSlot& s = slots_.back();
    if (s.format) {
      fail(
          strf("option '--format' names the format of the file given just before it; %s has "
               "its format already",
               s.name.c_str()));
      return;
    }
    s.format = f;
  }
  // The value is rewritten in plain hexadecimal: --count 32k is 32768 and becomes -Y8000, --offset
  // -200 becomes -Z-200. %llX prints an unsigned number, so the sign is written apart from the
  // magnitude.
  void number(std::string_view option, std::string_view value, char letter, bool negative) {
    long long v = 0;
    if (!parse_long_number(value, negative, v)) {
      fail(strf("option '--%.*s': bad value '%.*s' (hexadecimal, 0x optional; k or M for sizes)",
                static_cast<int>(option.size()), option.data(), static_cast<int>(value.size()),
                value.data()));
      return;
    }
    out_.letters.push_back(strf("-%c%s%llX", letter, v < 0 ? "-" : "", v < 0 ? -v : v));
  }
  void letters(std::string text) { out_.letters.push_back(std::move(text)); }
  void fail(std::string text) {
    // Only the first error is kept, so the order of the checks decides which message is reported.
    if (out_.error.empty()) out_.error = std::move(text);
  }

  // The formats named go after the file options, as their -S and -U.
  void finish() {
    // Goes from the last slot to the first because each insertion shifts the letters behind it.
    // For a copy of A to B with a format on both, the letters are -MC -TA -VB with file indexes 1
    // and 2: -U goes in at 3, then -S at 2, giving -MC -TA -S -VB -U. Running forwards, -S would
    // push -VB to 3 and -U would land before it.
    for (std::size_t i = slots_.size(); i-- > 0;) {
      const FileSlot& s = slots_[i];
      if (!s.format) continue;
      const std::string code = std::to_string(format_code(rules_, *s.format, s.output));
      out_.letters.insert(out_.letters.begin() + static_cast<long>(slot_at_[i]) + 1,
                          std::string(s.output ? "-U" : "-S") + code);
    }
  }

  const ProgramRules& rules_;

 private:
  BatchArgs& out_;
  std::string mode_option_;
  std::vector<FileSlot> slots_;
  std::vector<std::size_t> slot_at_;
};

// `--copy IN --format NAME OUT` (or `--copy=IN ...`, `--format=NAME`): the
// format of IN named between the two files. The index of OUT when args[i]
// begins such a copy; 0 for any other.
std::size_t copy_with_format(Translator& t, std::span<const char* const> args, std::size_t i) {
  // This form is tried before the general path, which would take the two arguments after --copy as
  // IN and OUT and so read --format as a file name.
  const Split s = split(args[i]);
  if (s.option == nullptr || s.option->kind != Kind::copy) return 0;
  const std::size_t in = s.joined ? i : i + 1;
  const std::size_t at = in + 1;
  if (at >= args.size()) return 0;
  const Split f = split(args[at]);
  if (f.option == nullptr || f.option->kind != Kind::format) return 0;
  // With i = 0, "--copy IN --format NAME OUT" has at = 2 and out = 4, while "--copy=IN
  // --format=NAME OUT" has at = 1 and out = 2.
  const std::size_t out = f.joined ? at + 1 : at + 2;
  if (out >= args.size()) {
    t.fail(f.joined || at + 1 < args.size() ? "option '--copy' requires two arguments"
                                            : "option '--format' requires an argument");
    // Swallows the remaining arguments, since the copy cannot be completed. The index is at least
    // 1 here, so it cannot be mistaken for the 0 that means no such copy.
    return args.size() - 1;
  }
  // The order of these calls matters: format applies to the last file named, so it must come
  // between IN and OUT.
  t.operation("copy", "C");
  t.file(false, s.joined ? s.value : std::string_view(args[in]));
  t.format(f.joined ? f.value : std::string_view(args[at + 1]));
  t.file(true, args[out]);
  return out;
}

// FORMAT of --serial: le16, le32, be16, be32 or asciiN (N 1 to 10).
bool serial_format(std::string_view name, SerialNumber& serial) {
  constexpr std::array<std::pair<std::string_view, SerialFormat>, 4> kFixed = {{
      {"le16", SerialFormat::le16},
      {"le32", SerialFormat::le32},
      {"be16", SerialFormat::be16},
      {"be32", SerialFormat::be32},
  }};
  for (const auto& [text, format] : kFixed) {
    if (name != text) continue;
    serial.format = format;
    return true;
  }
  if (!name.starts_with("ascii")) return false;
  name.remove_prefix(5);
  if (name.empty() || name.size() > 2) return false;
  int digits = 0;
  for (const char c : name) {
    if (c < '0' || c > '9') return false;
    digits = digits * 10 + (c - '0');
  }
  if (digits < 1 || digits > 10) return false;
  serial.format = SerialFormat::ascii;
  serial.digits = digits;
  return true;
}

// ADDR,START[,STEP[,FORMAT]]; false for anything else.
bool parse_serial(std::string_view text, SerialNumber& serial) {
  std::array<std::string_view, 4> field{};
  std::size_t n = 0;
  for (;;) {
    const std::size_t comma = text.find(',');
    if (n == field.size()) return false;
    field[n++] = text.substr(0, comma);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (n < 2) return false;
  long long address = 0;
  long long start = 0;
  // A missing STEP means 1. START is hexadecimal like the address, so "100,10" gives address 256
  // and first number 16.
  long long step = 1;
  if (!parse_long_number(field[0], false, address) || !parse_long_number(field[1], false, start))
    return false;
  if (n >= 3 && !parse_long_number(field[2], false, step)) return false;
  // The format is checked last, and serial is written only once it is accepted, so a refused text
  // leaves the earlier values untouched.
  if (n == 4 && !serial_format(field[3], serial)) return false;
  serial.given = true;
  serial.address = static_cast<int32_t>(address);
  serial.value = static_cast<uint32_t>(start);
  serial.step = static_cast<uint32_t>(step);
  return true;
}

// N of --repeat=N: a number of parts, in decimal as the operator counts
// them, 1 to 99999.
bool parse_part_count(std::string_view text, int& parts) {
  if (text.empty() || text.size() > 5) return false;
  int n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < 1) return false;
  parts = n;
  return true;
}

}  // namespace

// A joined value counts as one of the option's values, so "--copy=IN" still needs 1 argument. A
// bare --list-devices gives 0 although a pattern may follow, since take_setting picks that up
// itself.
int long_option_values(Program program, std::string_view arg) {
  const Split s = split(arg);
  if (s.option == nullptr) return -1;
  if (program == Program::romwriter && !s.option->both_programs) return -1;
  if (s.joined) {
    if (s.option->values == 0 && !s.option->optional) return -1;  // "--batch=x"
    return s.option->values - 1 < 0 ? 0 : s.option->values - 1;
  }
  return s.option->values;
}

bool batch_requested(std::span<const char* const> args) {
  for (const char* a : args) {
    const Split s = split(a);
    if (s.option != nullptr && !s.joined &&
        (s.option->kind == Kind::batch || s.option->kind == Kind::dry_run))
      return true;
  }
  return false;
}

// Without a suffix the digits are hexadecimal, so "100" is 256. With a suffix they are decimal, so
// "32k" is 32 * 1024 = 32768, unless 0x comes first: "0x20k" is also 32768. value is written only
// on success.
bool parse_long_number(std::string_view text, bool allow_negative, long long& value) {
  bool negative = false;
  if (allow_negative && text.starts_with('-')) {
    negative = true;
    text.remove_prefix(1);
  }
  bool hex_prefix = false;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    hex_prefix = true;
    text.remove_prefix(2);
  }
  long long unit = 1;
  if (!text.empty() && (text.back() == 'k' || text.back() == 'K')) unit = 1024;
  if (!text.empty() && text.back() == 'M') unit = 1024 * 1024;
  if (unit != 1) text.remove_suffix(1);
  if (text.empty()) return false;
  const int base = (unit != 1 && !hex_prefix) ? 10 : 16;
  long long v = 0;
  for (const char c : text) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0) return false;
    v = v * base + d;
    // Checking after each digit keeps v far below the long long limit however long the text is.
    // The product with the unit stays below 2^51 and is checked again.
    if (v > 0x7FFFFFFFLL) return false;
  }
  v *= unit;
  if (v > 0x7FFFFFFFLL) return false;
  value = negative ? -v : v;
  return true;
}

// A long option of the job (the device, the operation and its files, the
// window) as the letters it stands for; false for any other.
bool take_job_option(Translator& t, BatchArgs& out, const Split& s,
                     const std::vector<std::string_view>& v) {
  const std::string_view name(s.option->name);
  switch (s.option->kind) {
    case Kind::device:
      t.letters("-R" + std::string(v[0]));
      return true;
    case Kind::write:
      t.operation(name, "W");
      t.file(false, v[0]);
      return true;
    case Kind::read:
      t.operation(name, "R");
      t.file(true, v[0]);
      return true;
    case Kind::verify:
      t.operation(name, "V");
      t.file(false, v[0]);
      t.letters("-I" + std::to_string(t.rules_.first_medium_code));  // Rom verify
      return true;
    case Kind::blank_check:
      t.operation(name, "E");
      return true;
    case Kind::erase:
      // The --repeat check in parse_batch_args compares whole modes, so RE is not taken for R
      // there.
      t.operation(name, "RE");
      return true;
    case Kind::copy:
      t.operation(name, "C");
      t.file(false, v[0]);
      t.file(true, v[1]);
      return true;
    case Kind::format:
      t.format(v[0]);
      return true;
    case Kind::align:
      t.letters("-L" + std::string(v[0]));
      return true;
    case Kind::top:
      t.number(name, v[0], 'X', false);
      out.window_given = true;
      return true;
    case Kind::count:
      if (v[0] == "all") {
        t.letters("-Y");
      } else {
        t.number(name, v[0], 'Y', false);
        out.window_given = true;
      }
      return true;
    case Kind::offset:
      t.number(name, v[0], 'Z', true);
      return true;
    default:
      return false;
  }
}

// A long option that sets how the program runs (batch mode, the list,
// the language, the log, serial numbers, repeats). The list's pattern may
// be the next argument: `i` moves past it.
void take_setting(Translator& t, BatchArgs& out, const Split& s,
                  const std::vector<std::string_view>& v, std::span<const char* const> args,
                  std::size_t& i) {
  switch (s.option->kind) {
    case Kind::batch:
      out.batch = true;
      break;
    case Kind::dry_run:
      out.dry_run = true;
      out.batch = true;
      break;
    case Kind::list_devices:
      out.list_devices = true;
      out.list_pattern = s.joined ? std::string(s.value) : std::string();
      // The pattern as the next argument ("--list-devices 27C256").
      if (!s.joined && i + 1 < args.size() && args[i + 1][0] != '-') {
        // Moving i here keeps the loop in parse_batch_args from passing the pattern on among the
        // letters. An argument that begins with '-' is left for the loop.
        out.list_pattern = args[++i];
      }
      break;
    case Kind::quiet:
      out.quiet = true;
      break;
    case Kind::json:
      out.json = true;
      break;
    case Kind::diagnose:
      out.diagnose = true;
      break;
    case Kind::lang:
      out.lang = lang_by_name(v[0]);
      if (!out.lang) {
        t.fail(strf("option '--lang': unknown language '%.*s' (ja, en)",
                    static_cast<int>(v[0].size()), v[0].data()));
      }
      break;
    case Kind::log:
      if (v[0].empty()) t.fail("option '--log' requires a file name");
      out.log_file = std::string(v[0]);
      break;
    case Kind::serial:
      if (!parse_serial(v[0], out.serial)) {
        t.fail(
            strf("option '--serial': bad value '%.*s' (ADDR,START[,STEP[,FORMAT]] in "
                 "hexadecimal; FORMAT le16, le32, be16, be32 or asciiN)",
                 static_cast<int>(v[0].size()), v[0].data()));
      }
      break;
    case Kind::serial_file:
      if (v[0].empty()) t.fail("option '--serial-file' requires a file name");
      // Only the file name is stored, so --serial may come before or after; the pairing is checked
      // once the arguments have been read.
      out.serial.file = std::string(v[0]);
      break;
    case Kind::repeat:
      out.repeat = true;
      // 0 means no limit. The count must be joined: in "--repeat 5" the 5 is not taken here and
      // goes into the letters as it stands.
      out.repeat_parts = 0;
      if (s.joined && !parse_part_count(s.value, out.repeat_parts)) {
        t.fail(strf("option '--repeat': bad value '%.*s' (the number of parts, decimal, from 1)",
                    static_cast<int>(s.value.size()), s.value.data()));
      }
      break;
    default:
      break;
  }
}

BatchArgs parse_batch_args(Program program, std::span<const char* const> args) {
  BatchArgs out;
  Translator t(program, out);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg(args[i]);
    // Single-letter options and bare words pass through unchanged, in their place among the
    // letters made from long options.
    if (!arg.starts_with("--")) {
      out.letters.emplace_back(arg);
      continue;
    }
    if (const std::size_t last = copy_with_format(t, args, i); last > 0) {
      i = last;
      continue;
    }
    const int more = long_option_values(program, arg);
    const Split s = split(arg);
    if (more < 0 || s.option == nullptr) {
      t.fail(strf("unrecognized option '%.*s'", static_cast<int>(arg.size()), arg.data()));
      continue;
    }
    // With 4 arguments and --write at i = 3, 3 + 1 >= 4 reports the missing file. The loop stops
    // here, but the checks after it still run.
    if (more > 0 && i + static_cast<std::size_t>(more) >= args.size()) {
      t.fail(strf("option '%.*s' requires %s", static_cast<int>(arg.size()), arg.data(),
                  s.option->values == 2 ? "two arguments" : "an argument"));
      break;
    }
    std::vector<std::string_view> v;
    // The joined value comes first, so v[0] and v[1] mean the same in both spellings: "--copy=A B"
    // and "--copy A B" both give A, then B.
    if (s.joined) v.push_back(s.value);
    for (int k = 0; k < more; ++k) v.emplace_back(args[++i]);
    // A kind that neither function handles is accepted without effect, so a new option needs a
    // case in one of them.
    if (!take_job_option(t, out, s, v)) take_setting(t, out, s, v, args, i);
  }
  if (out.json && !out.list_devices) t.fail("option '--json' goes with '--list-devices'");
  if (out.quiet && !out.batch) t.fail("option '--quiet' goes with '--batch'");
  if (out.repeat && out.dry_run) t.fail("option '--repeat' does not go with '--dry-run'");
  if (out.repeat && !out.batch) t.fail("option '--repeat' goes with '--batch'");
  // The operation is the last -M letter, given or made from a long option.
  std::string_view mode;
  // Needs the whole letter list, since an -M given directly can follow a long operation. mode is a
  // view into a string of out.letters, and finish can move those strings, so mode must not be used
  // after it.
  for (const std::string& l : out.letters)
    if (l.starts_with("-M")) mode = std::string_view(l).substr(2);
  if (out.repeat && (mode == "R" || mode == "C"))
    t.fail(
        "option '--repeat' does not go with a Read or a Copy: each part would write its file over");
  if (!out.serial.file.empty() && !out.serial.given && out.error.empty())
    t.fail("option '--serial-file' goes with --serial");
  t.finish();
  return out;
}

}  // namespace rw
