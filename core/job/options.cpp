/*
 * Turns option text into job parameters, and prints the mode list and the help pages.
 * apply_arguments splits an argument into a letter and the value attached to it; parse_option then
 * stores the value, in most cases in cx.job, and for many letters raises a flag in cx.job.given.
 * Flags and values are separate: reset_command_state lowers flags before the next command but
 * leaves the values standing. A value refused through input_error leaves its flag as it was.
 */
#include "core/job/options.h"

#include <array>
#include <cstdint>
#include <string>

#include "core/base/services/console.h"
#include "core/base/state/context.h"
#include "core/base/text/hex_text.h"
#include "core/base/text/upper_case.h"
#include "core/device/device_select.h"
#include "core/device/romdef_catalogue.h"
#include "core/job/alignment.h"
#include "core/job/input_error.h"
#include "core/transfer/media/media_codes.h"

namespace rw {
namespace {

// The medium options -S, -U and -I. A value of one character stores its
// code minus "0" (-SX stores 40, which the binding then refuses as it
// refuses any code outside the table); an empty value stores the
// terminator's code minus "0". A longer value is read whole, so that -U10
// is romwriter_tty's hex dump and not its first digit's Binary: a decimal
// number, or, for anything else ("1X", "99999"), kNoMediumCode.
int16_t medium_code(const std::string& value) {
  // The cast keeps characters above 7Fh positive. An empty value gives 0 - 48 = -48, so users of
  // the code cannot count on it being zero or more.
  if (value.size() <= 1) {
    const int first = value.empty() ? 0 : static_cast<unsigned char>(value[0]);
    return static_cast<int16_t>(first - '0');
  }
  int code = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return kNoMediumCode;
    code = code * 10 + (c - '0');
    // Tested after each digit, so a long run of digits ends at the first one past the maximum
    // instead of overflowing int. Leading zeros do no harm: "010" gives 10.
    if (code > kMediumCodeMax) return kNoMediumCode;
  }
  return static_cast<int16_t>(code);
}

// hstol writes straight into the job's field. Raising the matching given flag is left to the
// caller, which does so only after a result that is not negative.
int option_hex(Context& cx, const std::string& value, int32_t& field, const char* error) {
  if (hstol(value, field) < 0) return input_error(cx, error);
  return 0;
}

// The lookup status is not tested here: algorithm_select receives it as it is, and its result
// alone decides whether the option is accepted.
int option_rom(Context& cx, const std::string& value) {
  const int status = romdef_find(cx, value);
  if (algorithm_select(cx, status) < 0) return input_error(cx, "Rom type input error");
  cx.job.given.rom = 1;
  return 0;
}

int option_alignment(Context& cx, const std::string& value) {
  // An empty value only lists the modes (result 1); the flag is set all the same.
  if (set_alignment(cx, value) < 0) return input_error(cx, "Alignmnt input error");
  cx.job.given.align = 1;
  return 0;
}

// The length is tested before anything is stored, so a refused name leaves the earlier name and
// its flag in place. An empty value is accepted and counts as given.
int option_file_name(Context& cx, const std::string& value, std::string& name, int16_t& given) {
  if (value.size() > kFileNameMax) {
    return input_error(cx, "File name too long (79 characters at most)");
  }
  name = value;
  given = 1;
  return 0;
}

}  // namespace

// Returns 0 when the option was taken, otherwise the result of input_error. The length limit holds
// for every letter, even those that ignore their value, such as N and Q.
int parse_option(Context& cx, char letter, std::string_view raw_value) {
  JobParams& job = cx.job;
  if (raw_value.size() > kOptionValueMax) {
    return input_error(cx, "Option value too long (99 characters at most)");
  }
  const std::string value = upper_case(raw_value);
  // A file name keeps the case it was given in: the file system tells the
  // cases apart (an existing file is still found whatever its case).
  const std::string as_given(raw_value);
  // Letters are folded to upper case, so -x and -X are the same option; the value was folded
  // separately.
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');

  switch (letter) {
    case 'R':
      return option_rom(cx, value);
    case 'M':
      // The mode is only stored, not looked up, so an unknown one passes here. Storing the
      // upper-case text lets "wr" match the table entry "WR".
      if (value.size() > kExecModeMax) {
        return input_error(cx, "Exec mode too long (5 characters at most)");
      }
      job.exec_mode = value;
      job.given.mode = 1;
      return 0;
    case 'H':
      job.exec_mode = "HP";
      job.given.mode = 1;
      return 0;
    case 'L':
      return option_alignment(cx, value);
    case 'X':
      if (option_hex(cx, value, job.top_adrs, "Top of file input error") < 0) return -1;
      job.given.top = 1;
      return 0;
    case 'Y':
      // An empty -Y asks for everything: kTotalAll is the mark clip_window recognises, and it then
      // cuts the window at the end of the source without a note.
      if (value.empty()) {
        job.total_ad_n = kTotalAll;
      } else if (option_hex(cx, value, job.total_ad_n, "Total address number input error") < 0) {
        return -1;
      }
      // A hex value that comes out negative becomes a count of zero.
      if (job.total_ad_n < 0) job.total_ad_n = 0;
      job.given.total = 1;
      return 0;
    case 'Z':
      if (option_hex(cx, value, job.ofst_wt, "Write offset input error") < 0) return -1;
      job.given.offset = 1;
      return 0;
    case 'S':
      // The medium options do not fail here: an unusable code is stored and flagged like a good
      // one, and is refused only when the medium is bound.
      job.read_fmt = medium_code(value);
      job.given.read_fmt = 1;
      return 0;
    case 'T':
      return option_file_name(cx, as_given, job.read_name, job.given.read_name);
    case 'U':
      job.write_fmt = medium_code(value);
      job.given.write_fmt = 1;
      return 0;
    case 'V':
      return option_file_name(cx, as_given, job.write_name, job.given.write_name);
    case 'I':
      job.verify_fmt = medium_code(value);
      job.given.verify = 1;
      return 0;
    case 'A':
      if (option_hex(cx, value, job.one_address, "Address input error") < 0) return -1;
      job.given.address = 1;
      return 0;
    case 'D': {
      int32_t v = 0;
      if (hstol(value, v) < 0) return input_error(cx, "Data input error");
      // The low byte goes to d0 and the next one to d1: 1234h is 4660, so d0 = 4660 % 256 = 34h
      // and d1 = 4660 / 256 = 12h.
      job.d0 = static_cast<int16_t>(v % 256);
      job.d1 = static_cast<int16_t>(v / 256);
      job.given.data = 1;
      return 0;
    }
    case 'N':
      job.nec_mode = 1;
      return 0;
    case 'G': {
      int32_t v = 0;
      if (hstol(value, v) < 0) return input_error(cx, "Max memory input error");
      // 1000h is the smallest size accepted: 800h is raised to 1000h without a message, and so is
      // a negative value. No given flag records this option.
      job.mem_size = v < 0x1000 ? 0x1000 : v;
      return 0;
    }
    case 'Q':
      job.quit_after_one = 1;
      return 0;
    case 'C':
      // Where the rules lack this option, -C leaves the switch and gets the same message as an
      // unknown letter.
      if (cx.rules().confirm_option) {
        job.no_confirm = 1;
        return 0;
      }
      break;
    default:
      break;
  }
  return input_error(cx, "Such option is not supported \n");
}

// The value must be attached to its letter: "-X100" gives X and "100", while "-X 100" arrives as
// an X with an empty value and a second argument reported as "Option missing".
void apply_arguments(Context& cx, std::span<const char* const> args) {
  for (const char* arg : args) {
    std::string_view a(arg);
    if (a.empty() || a[0] != '-') {
      cx.console->write("Option missing \n");
      continue;
    }
    // A lone "-" yields the letter 0, which no case matches, so parse_option reports it as
    // unsupported.
    char letter = a.size() > 1 ? a[1] : '\0';
    std::string_view value = a.size() > 2 ? a.substr(2) : std::string_view();
    // The result is dropped on purpose of the loop: one bad option does not keep the later ones
    // from being applied.
    parse_option(cx, letter, value);
  }
}

void reset_command_state(Context& cx) {
  GivenFlags& g = cx.job.given;
  // The verify flag is the one that survives, so a verify medium from the command line still
  // counts as given in later commands.
  const int16_t verify = g.verify;
  g = GivenFlags{};
  g.verify = verify;
  // Must be cleared here, since a job_error of -1 left by one command would make the next take its
  // "Exit" path.
  cx.job.job_error = 0;
  cx.job.err_count = 0;
  // The next command's outcome starts empty: each operation reports its own.
  cx.outcome = Outcome{};
}

void show_mode_list(Context& cx) {
  static constexpr std::array<const char*, 12> kModes = {
      "W : Write rom \n",
      "R : Read rom \n",
      "E : Erase chck \n",
      "V : Verify rom \n",
      "C : Copy file to file \n",
      "WR: Write 1 address to rom \n",
      "RR: Read 1 address from rom \n",
      "ME: Memory erase(ffh) \n",
      "FS: Full screen editer (rom, mem) \n",
      "RD: Rom define \n",
      "H : Help \n",
      "Q : Quit \n",
  };
  // The indent stands in for the heading on the rows after the first; its width comes from the
  // rules.
  const std::string indent(static_cast<std::size_t>(cx.rules().mode_list_indent), ' ');
  for (std::size_t i = 0; i < kModes.size(); ++i) {
    cx.console->write(i == 0 ? "Exec mode  " : indent);
    cx.console->write(kModes[i]);
  }
}

namespace {

void write_lines(Context& cx, std::span<const char* const> lines) {
  for (const char* l : lines) cx.console->write(l);
}

}  // namespace

// Prints three pages and waits for a line after the first two. The command rows are shared; the
// option pages exist in two versions.
void show_help_pages(Context& cx) {
  static constexpr std::array<const char*, 9> kPage1Commands = {
      "\t   W : Write rom \n",
      "\t   R : Read rom \n",
      "\t   E : Erase chck \n",
      "\t   V : Verify rom \n",
      "\t   C : copy file to file \n",
      "\t   WR: Write 1 address to rom \n",
      "\t   RR: Read 1 address from rom \n",
      "\t   ME: Memory erase(ffh) \n",
      "\t   FS: Full screen editer (rom, mem) \n",
  };
  static constexpr std::array<const char*, 12> kPage2Full = {
      "**** option ****\n",       "-R<rom type> \n",         "-M<exec mode> \n",
      "-L<aligment> \n",          "-X<top address> \n",      "-Y<total address noumber> \n",
      "-Z<write offset> \n",      "-S<read file format> \n", "-T<read file name> \n",
      "-U<write file format> \n", "-V<write file name> \n",  "---- hit return key ----",
  };
  // The last row is the prompt itself, so the page needs no separate write before the wait.
  static constexpr std::array<const char*, 12> kPage2Tty = {
      "**** option ****\n",
      "-R<rom type> \n",
      "-L<aligment> \n",
      "-X<top address> \n",
      "-Y<total address noumber> \n",
      "-Z<write offset> \n",
      "-I<Verify media> \n",
      "-S<read file format> \n",
      "-T<read file name> \n",
      "-U<write file format> \n",
      "-V<write file name> \n",
      "---- hit return key ---- \n",
  };
  static constexpr std::array<const char*, 5> kPage3Full = {
      "-A<address(1 address)> \n", "-D<data(1 address)> \n", "-N<NEC mode> \n",
      "-G<memory size> \n",        "-Q<guit(1 exec)> \n",
  };
  // Only the line-mode pages show -I and -C, and only the others show -N. This is display only:
  // parse_option takes -I and -N in both modes.
  static constexpr std::array<const char*, 5> kPage3Tty = {
      "-A<address(1 address)> \n", "-D<data(1 address)> \n", "-G<memory size> \n",
      "-Q<guit(1 exec)> \n",       "-C<not check> \n",
  };
  const bool tty = cx.rules().line_mode;  // the line-mode help texts
  const char* hit = tty ? "---- hit return key ---- \n" : "---- hit return key ----";

  cx.console->write(tty ? "-M<exec mode> \n" : "-m<exec mode> \n");
  write_lines(cx, kPage1Commands);
  cx.console->write(hit);
  (void)cx.console->read_line();  // an exhausted input lets the pages run on

  write_lines(cx, tty ? std::span<const char* const>(kPage2Tty) : kPage2Full);
  (void)cx.console->read_line();

  write_lines(cx, tty ? std::span<const char* const>(kPage3Tty) : kPage3Full);
}

}  // namespace rw
