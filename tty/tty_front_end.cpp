/*
 * Turns an operator's typed lines into job settings for the line-mode program. Prompts and
 * listings go to the console's normal output, while notes and the progress line go to its error
 * output. Answers are fetched through one shared reader that ends the program when input runs out
 * or a stop was requested; only the device listing reads by itself. The questions store what they
 * parse in the job of the shared context, and the media questions skip what the command line
 * already gave. A medium is bound before its file name is asked, so a refused medium never leads
 * to a name prompt.
 */
#include "tty/tty_front_end.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/base/services/console.h"
#include "core/base/services/interrupt.h"
#include "core/base/services/program_exit.h"
#include "core/base/text/hex_text.h"
#include "core/base/text/labels.h"
#include "core/base/text/sjis.h"
#include "core/base/text/strf.h"
#include "core/base/text/upper_case.h"
#include "core/device/device_select.h"
#include "core/device/romdef_catalogue.h"
#include "core/device/romdef_file.h"
#include "core/device/romdef_record.h"
#include "core/job/alignment.h"
#include "core/job/input_error.h"
#include "core/job/questions.h"
#include "core/transfer/media/media_binding.h"
#include "core/transfer/media/media_table.h"

namespace rw {
namespace {

// Answer buffers of the prompts (characters without the line end).
constexpr std::size_t kMenuAnswerMax = 19;
constexpr std::size_t kReadMenuAnswerMax = 39;
constexpr std::size_t kValueAnswerMax = 39;  // numbers, device names, alignment

struct CommandKey {
  char key;
  const char* mode;
};

// Keys are held in upper case because the typed character is converted before the search. The
// entries must stay in step with the menu text below, which is a separate literal.
constexpr std::array<CommandKey, 12> kCommandKeys = {{
    {'1', "W"},
    {'2', "R"},
    {'3', "E"},
    {'4', "RE"},
    {'5', "V"},
    {'6', "C"},
    {'7', "WR"},
    {'8', "RR"},
    {'9', "ME"},
    {'H', "HP"},
    {'R', "RP"},
    {'Q', "Q"},
}};

constexpr const char* kCommandMenu =
    "\nCommand \n"
    "  1: Write rom \n"
    "  2: Read rom \n"
    "  3: Erase chck \n"
    "  4: Erase rom \n"
    "  5: Verify rom \n"
    "  6: Copy file to file \n"
    "  7: Write 1 address to rom \n"
    "  8: Read 1 address from rom \n"
    "  9: Memory erase(ffh) \n"
    "  H: Help message \n"
    "  R: Rom type \n"
    "  Q: Quit \n"
    "Exec mode input = ";

// A media menu: " <code>:<name> " per medium of the registry's list, then
// the prompt.
std::string media_menu(const Context& cx, std::span<const Medium> media) {
  std::string text;
  // Codes run on from the first code by position in the list, so the order of the list decides
  // which number selects which medium.
  int code = cx.rules().first_medium_code;
  for (const Medium m : media) {
    text += " " + std::to_string(code++) + ":" + sjis(medium_name(m, cx.lang)) +
            std::string(static_cast<std::size_t>(medium_info(m).menu_blanks), ' ') + "\n";
  }
  return text + " Input = ";
}

}  // namespace

// Reads a leading decimal number: blanks and one sign are skipped, and parsing stops at the first
// other character, so "12abc" gives 12 and an empty answer gives 0. Out-of-range input is clamped
// to 16 bits: "70000" saturates at 32768 and then becomes 32767, while "-40000" becomes -32768.
int16_t menu_number(std::string_view answer) {
  std::size_t i = 0;
  while (i < answer.size() && (answer[i] == ' ' || answer[i] == '\t')) ++i;
  bool negative = false;
  if (i < answer.size() && (answer[i] == '+' || answer[i] == '-')) {
    negative = answer[i] == '-';
    ++i;
  }
  int32_t value = 0;
  for (; i < answer.size() && answer[i] >= '0' && answer[i] <= '9'; ++i) {
    value = value * 10 + (answer[i] - '0');
    // Clamping inside the loop also keeps the next multiplication within 32 bits, however many
    // digits are typed.
    if (value > 32768) value = 32768;  // saturate; any such number is out of every table
  }
  if (negative) value = -value;
  if (value > 32767) value = 32767;
  return static_cast<int16_t>(value);
}

void TtyFrontEnd::print(std::string_view text) { cx_.console->write(text); }

void TtyFrontEnd::fe_msg(std::string_view text, Tone) { print(text); }

void TtyFrontEnd::fe_note(std::string_view text, Tone) {
  // The progress line has no line end, so it is wiped first; otherwise the note would start in the
  // middle of it.
  if (progress_shown_) fe_progress("");
  std::string line(text);
  line += '\n';
  cx_.console->write_error(line);
}

bool TtyFrontEnd::fe_progress_wanted() const { return cx_.console->error_is_terminal(); }

// An empty text erases the line and clears the flag that fe_note tests. Nothing is sent when the
// error output is not a terminal, so the control codes stay out of redirected output.
void TtyFrontEnd::fe_progress(std::string_view text) {
  if (!cx_.console->error_is_terminal()) return;
  // Back to the start of the line, the text, the rest of the line cleared.
  std::string line = "\r";
  line += text;
  line += "\x1b[K";
  if (text.empty()) line = "\r\x1b[K";
  progress_shown_ = !text.empty();
  cx_.console->write_error(line);
}

// Returns the line uncut and only flags excess length, leaving each caller to refuse or shorten
// it. The stop request is tested both before and after the read, since it may arrive while the
// prompt is waiting.
std::string TtyFrontEnd::read_whole_answer(std::size_t limit, bool& too_long, bool raw) {
  // A request to stop outside an operation ends the program as "Q" does.
  if (interrupted(cx_)) program_exit(cx_.job.exit_code);
  std::optional<std::string> line = raw ? cx_.console->read_raw_line() : cx_.console->read_line();
  // No more input: end as the command "Q" does.
  if (!line || interrupted(cx_)) program_exit(cx_.job.exit_code);
  too_long = line->size() > limit;
  return std::move(*line);
}

// Cuts a long answer silently, unlike the callers of read_whole_answer, which refuse one.
std::string TtyFrontEnd::read_answer(std::size_t limit) {
  bool too_long = false;
  std::string line = read_whole_answer(limit, too_long);
  if (too_long) line.resize(limit);
  return line;
}

// Anything but an answer starting with N or n counts as consent, including an empty line.
bool TtyFrontEnd::fe_confirm(std::string_view text) {
  if (cx_.job.no_confirm != 0) return true;
  print(text);
  const std::string answer = read_answer(kMenuAnswerMax);
  return answer.empty() || (answer[0] != 'N' && answer[0] != 'n');
}

int TtyFrontEnd::ask_command() {
  for (;;) {
    print(kCommandMenu);
    const std::string answer = read_answer(kMenuAnswerMax);
    // Only the first character counts, so "10" selects command 1. An empty answer becomes a null
    // character, which matches no key and brings the menu up again.
    const char key = answer.empty() ? '\0' : upper_case(answer.substr(0, 1))[0];
    for (const CommandKey& k : kCommandKeys) {
      if (k.key == key) {
        cx_.job.exec_mode = k.mode;
        return 0;
      }
    }
    print("Command missing \n");
  }
}

// A negative lookup result means no such device; any other result is passed on to select the
// algorithm.
int TtyFrontEnd::ask_device() {
  print("Input rom type = ");
  bool too_long = false;
  const std::string name = upper_case(read_whole_answer(kValueAnswerMax, too_long));
  // A name longer than the answer buffer names no device.
  const int status = too_long ? -1 : romdef_find(cx_, name);
  if (status < 0) return input_error(cx_, "Rom type input error");
  return algorithm_select(cx_, status);
}

// The caller's name is replaced only once the answer is accepted, so a refusal leaves the earlier
// name in place.
int TtyFrontEnd::read_file_name(std::string& name) {
  bool too_long = false;
  // The bytes as typed: a name converted to Shift-JIS would name another file.
  std::string answer = read_whole_answer(kFileNameMax, too_long, true);
  // A cut name could open another file: refuse it.
  if (too_long) return input_error(cx_, "File name too long (79 characters at most)");
  name = std::move(answer);
  return 0;
}

int TtyFrontEnd::ask_read_medium() {
  JobParams& job = cx_.job;
  if (job.given.read_fmt == 0) {
    print(label_text(cx_.lang, Label::tty_read_medium));
    print(media_menu(cx_, read_codes()));
    job.read_fmt = menu_number(read_answer(kReadMenuAnswerMax));
  }
  // Binding also runs for a format given on the command line, so both ways in are checked alike.
  if (bind_read_medium(cx_, job.read_fmt) < 0) return -1;
  // The buffer has no file name.
  if (job.given.read_name != 0 || read_medium(cx_, job.read_fmt) == Medium::memory) return 0;
  print("Input read file name = ");
  return read_file_name(job.read_name);
}

int TtyFrontEnd::ask_write_medium() {
  JobParams& job = cx_.job;
  if (job.given.write_fmt == 0) {
    print(label_text(cx_.lang, Label::tty_write_medium));
    print(media_menu(cx_, file_menu_media()));
    job.write_fmt = menu_number(read_answer(kMenuAnswerMax));
  }
  if (bind_write_medium(cx_, job.write_fmt) < 0) return -1;
  if (job.given.write_name != 0 || write_medium(cx_, job.write_fmt) == Medium::memory) return 0;
  print("Input write file name = ");
  return read_file_name(job.write_name);
}

int TtyFrontEnd::ask_verify_medium() {
  JobParams& job = cx_.job;
  if (job.given.verify == 0) {
    print(label_text(cx_.lang, Label::tty_verify_medium));
    print(media_menu(cx_, verify_codes()));
    job.verify_fmt = menu_number(read_answer(kMenuAnswerMax));
    bind_verify_medium(cx_, job.verify_fmt);
  }
  // Also a medium given on the command line must be one of the two.
  const Medium verify = verify_medium(cx_, job.verify_fmt);
  if (verify == Medium::none) {
    return refuse_parameter(cx_, "This verify type is not exist \n");
  }
  // Verifying against a ROM needs a device type, so that question follows at once.
  if (verify == Medium::rom_verify) return ask(cx_, Question::device);
  return 0;
}

int TtyFrontEnd::ask_alignment() {
  for (;;) {
    print("Almnt = ");
    const int r = set_alignment(cx_, read_answer(kValueAnswerMax));
    if (r == 1) continue;  // an empty answer listed the modes
    if (r < 0) return input_error(cx_, "Alignmnt input error");
    return 0;
  }
}

// An overlong answer is refused before conversion and leaves the field untouched, unlike a bad
// character.
int TtyFrontEnd::read_hex(int32_t& field, const char* error) {
  bool too_long = false;
  const std::string answer = read_whole_answer(kValueAnswerMax, too_long);
  if (too_long) return input_error(cx_, error);
  // The field keeps the digits converted before a bad character.
  if (hstol(answer, field) < 0) return input_error(cx_, error);
  return 0;
}

int TtyFrontEnd::ask_top() {
  print("Top address (file,rom,mem) = ");
  return read_hex(cx_.job.top_adrs, "Top of file input error");
}

int TtyFrontEnd::ask_total() {
  JobParams& job = cx_.job;
  print("Total address number = ");
  bool too_long = false;
  const std::string answer = read_whole_answer(kValueAnswerMax, too_long);
  const char* error = "Total address number input error";
  if (too_long) return input_error(cx_, error);
  // An empty answer selects the whole range and returns before the clamp below, so the special
  // value is stored unchanged.
  if (answer.empty()) {
    job.total_ad_n = kTotalAll;
    return 0;
  }
  if (hstol(answer, job.total_ad_n) < 0) return input_error(cx_, error);
  if (job.total_ad_n < 0) job.total_ad_n = 0;
  return 0;
}

int TtyFrontEnd::ask_offset() {
  print("Write or verify offset = ");
  return read_hex(cx_.job.ofst_wt, "Write offset input error");
}

int TtyFrontEnd::ask_address() {
  JobParams& job = cx_.job;
  print("Address = ");
  if (read_hex(job.one_address, "Address input error") < 0) return -1;
  // Going through 32 bits first stops a negative address from being sign-extended where long has
  // 64 bits: -1 prints as ffffffff.
  print(
      strf("Address = %lx \n", static_cast<unsigned long>(static_cast<uint32_t>(job.one_address))));
  return 0;
}

int TtyFrontEnd::ask_data() {
  JobParams& job = cx_.job;
  print("Data = ");
  int32_t value = 0;
  if (read_hex(value, "Data input error") < 0) return -1;
  // The low byte goes to d0 and the rest to d1: 1234h gives d0=34h and d1=12h. Division truncates
  // toward zero, so -1 gives d0=-1, shown as ffff, and d1=0.
  job.d0 = static_cast<int16_t>(value % 256);
  job.d1 = static_cast<int16_t>(value / 256);
  // The two values are 16-bit: a negative one shows as four hex digits.
  print(strf("Data d0=%2x d1=%2x \n", static_cast<unsigned>(static_cast<uint16_t>(job.d0)),
             static_cast<unsigned>(static_cast<uint16_t>(job.d1))));
  return 0;
}

void TtyFrontEnd::list_devices() {
  print("Defined rom \n");
  romdef_open(cx_);
  const int count = romdef_count_get(cx_);
  std::string line;
  for (int i = 0; i < count; ++i) {
    if (romdef_line_read(cx_, i, line) < 0) break;  // reported there
    romdef_parse(cx_, line, 0);
    print(cx_.device.scratch[0].name.substr(0, 15));
    // Breaks the row after indexes 4, 9, 14 and so on; five names of at most 15 characters take no
    // more than 75 columns.
    if (i % 5 == 4) print("\n");
  }
  print("\n");
  print("Ok ?");
  // Read directly rather than through read_answer, which could end the program before the
  // catalogue is closed. The text of the answer is ignored; only the end of input or a stop
  // request matters.
  std::optional<std::string> answer = cx_.console->read_line();
  romdef_close(cx_);
  if (!answer || interrupted(cx_)) program_exit(cx_.job.exit_code);
}

}  // namespace rw
