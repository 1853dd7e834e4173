/*
 * Answers --help and --version, turns away unknown long options and steps over the known ones
 * without acting on them. answer_long_options walks the arguments and returns an exit status when
 * one of them settles the matter. usage_text joins fixed blocks of text, some per program and some
 * shared, with lists made from the format names and the medium codes, so that those parts of the
 * help follow their tables. The fixed blocks have no such tie: they must be kept in step with the
 * options by hand.
 */
#include "core/job/long_options.h"

#include <span>
#include <string_view>
#include <vector>

#include "core/base/state/program_rules.h"
#include "core/job/batch/batch_args.h"
#include "core/job/batch/batch_formats.h"
#include "core/job/version_info.h"
#include "core/transfer/media/media_table.h"

namespace rw {
namespace {

// Lines shared by both programs; the medium codes and the commands differ.
constexpr std::string_view kOptionsIntro =
    "Options, one per argument, the value joined to its letter (letters and values\n"
    "but file names are upper-cased; addresses, sizes and data are hexadecimal):\n";

constexpr std::string_view kTtyUsage =
    "Usage: romwriter_tty [OPTION]...\n"
    "  or:  romwriter_tty --help | --version\n"
    "Line-mode program of the device programmer board: writes, reads, verifies,\n"
    "erase-checks and erases EPROMs, OTP ROMs, flash and EEPROMs, and copies images\n"
    "between binary, Intel hex and S-record files, with byte-lane alignment.\n"
    "Run it in a directory holding ROM.CFG and VC.CFG (or set ROM and VC).\n"
    "\n";

// Ends before the medium options, which media_options writes; kTtyOptionsAfterMedia goes on after
// them.
constexpr std::string_view kTtyOptions =
    "  -R<device>   device name, as defined in ROM.CFG\n"
    "  -M<command>  first command: W R E RE V C WR RR ME HP RP Q\n"
    "  -H           first command: the help pages\n"
    "  -L<mode>     alignment: A B C D0 D1 E0 E1 F0 F1 G0-G3 H0 H1, or six digits\n"
    "  -X<hex>      top address in the source\n"
    "  -Y[<hex>]    total address number; empty: up to the end of the source\n"
    "  -Z<hex>      write or verify offset\n";

// Differs from the full-screen program's block by -C, which that one does not list.
constexpr std::string_view kTtyOptionsAfterMedia =
    "  -A<hex>      device address of Write 1 address and Read 1 address\n"
    "  -D<hex>      data of Write 1 address, fill byte of Memory erase\n"
    "  -N           accepted; changes nothing\n"
    "  -G<hex>      buffer memory size in bytes (at least 1000)\n"
    "  -Q           quit after the first command\n"
    "  -C           start operations without asking\n";

constexpr std::string_view kScreenUsage =
    "Usage: romwriter [OPTION]...\n"
    "  or:  romwriter --help | --version\n"
    "Full-screen program of the device programmer board (80x25 text screen):\n"
    "writes, reads, verifies, erase-checks and erases EPROMs, OTP ROMs, flash and\n"
    "EEPROMs, edits device and buffer contents, edits the device catalogue, and\n"
    "copies images between binary, Intel hex and S-record files, with byte-lane\n"
    "alignment. Run it in a directory holding ROM.CFG and VC.CFG (or set ROM and\n"
    "VC); it keeps the last job's values in ROM.CFG.\n"
    "\n";

// The same layout as kTtyOptions, but the commands of -M differ: FS RD PC stand here, RP there.
constexpr std::string_view kScreenOptions =
    "  -R<device>   device name, as defined in ROM.CFG\n"
    "  -M<command>  first command: W R E RE V C WR RR ME FS RD PC HP Q\n"
    "  -H           first command: the help pages\n"
    "  -L<mode>     alignment: A B C D0 D1 E0 E1 F0 F1 G0-G3 H0 H1, or six digits\n"
    "  -X<hex>      top address in the source\n"
    "  -Y[<hex>]    total address number; empty: up to the end of the source\n"
    "  -Z<hex>      write or verify offset\n";

constexpr std::string_view kScreenOptionsAfterMedia =
    "  -A<hex>      device address of Write 1 address and Read 1 address\n"
    "  -D<hex>      data of Write 1 address, fill byte of Memory erase\n"
    "  -N           accepted; changes nothing\n"
    "  -G<hex>      buffer memory size in bytes (at least 1000)\n"
    "  -Q           quit after the first command\n";

// The --format line must stay the last one: usage_text puts the names of the formats right under
// it.
constexpr std::string_view kJobOptions =
    "Long options, GNU style (--name=value or --name value); each stands for its\n"
    "letters:\n"
    "      --device=NAME         the device (-R)\n"
    "      --write=FILE          Write FILE into the part and verify it (-MW -T)\n"
    "      --read=FILE           Read the part into FILE (-MR -V)\n"
    "      --verify=FILE         compare the part with FILE (-MV -T)\n"
    "      --blank-check         check that the part is erased (-ME)\n"
    "      --erase               erase an EEPROM (-MRE)\n"
    "      --copy IN OUT         copy file IN into file OUT (-MC -T -V)\n"
    "      --format=NAME         format of the file named before it (-S, -U):\n";

// The 16384 in the text shows the trap: read as hexadecimal it is 1*65536 + 6*4096 + 3*256 + 8*16
// + 4 = 91012.
constexpr std::string_view kJobOptionsAfterFormats =
    "      --align=MODE          alignment (-L)\n"
    "    Numbers as the letters take them: hexadecimal, 0x optional, or a size\n"
    "    in k or M: --count=8000, --count=0x8000 and --count=32k are 32768 bytes\n"
    "    each, --count=16384 is 91012. The Result line and the dry run show the\n"
    "    window as 0-7fff (32768 bytes):\n"
    "      --top=ADDR            top address in the source (-X)\n"
    "      --count=N             total address number; all: up to the end (-Y)\n"
    "      --offset=ADDR         write or verify offset (-Z)\n";

// usage_text adds this block for romwriter_tty alone.
constexpr std::string_view kBatchOptions =
    "      --batch               never read standard input, never prompt; defaults\n"
    "                            for what is not given; status 0 done, 1 failed,\n"
    "                            2 usage or configuration error\n"
    "      --dry-run             what a Write would program; nothing is powered\n"
    "      --quiet               with --batch: standard output carries only data\n"
    "                            (a dump, the device list, the dry run)\n"
    "      --serial=ADDR,START[,STEP[,FORMAT]]  a Write puts the number START at\n"
    "                            part address ADDR (FORMAT le16, le32, be16, be32,\n"
    "                            asciiN); STEP is added after each part ended OK\n"
    "      --serial-file=FILE    the next serial number, kept in FILE across runs\n"
    "      --diagnose            after a failed Write or Verify, read the window\n"
    "                            once more to tell which line of the part fails\n"
    "      --repeat[=N]          with --batch: the job once per part, the next part\n"
    "                            asked for on the terminal; N parts at most\n";

constexpr std::string_view kCatalogueOptions =
    "      --list-devices[=PATTERN]  the catalogue with sizes, voltages and methods;\n"
    "                            PATTERN (joined or the next argument): a glob on\n"
    "                            the name or the category; no match: status 1\n"
    "      --json                with --list-devices: the list as a JSON array\n"
    "      --log=FILE            append one JSON line per operation to FILE\n"
    "      --lang=NAME           the texts in NAME: ja (the default) or en, the\n"
    "                            English labels of the same widths; or ROMW_LANG\n";

constexpr std::string_view kLongOptions =
    "      --help     display this help and exit\n"
    "      --version  display the version and exit\n"
    "\n";

// Items after a head, ", " between them, broken before an item that would
// pass the last column; the lines after the first are indented to the
// option's text.
std::string wrapped(std::string line, const std::vector<std::string>& items) {
  // The 2 in the test below is the ", " before the item: a line of 70 takes an item of 7 (79) and
  // breaks before one of 8 (80).
  constexpr std::size_t kWidth = 79;
  // 15 columns is the width of a head such as "  -S<code>     "; a head of another width would
  // need another indent.
  const std::string indent(15, ' ');
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The first item goes on the head whatever its length; with no items the head stands alone.
    if (i == 0) {
      line += items[i];
    } else if (line.size() + 2 + items[i].size() > kWidth) {
      text += line + ",\n";
      line = indent + items[i];
    } else {
      line += ", " + items[i];
    }
  }
  return text + line + "\n";
}

// "<code> <words>" of each medium of codes from position `from` on.
std::vector<std::string> code_items(int first_code, std::span<const Medium> codes,
                                    std::size_t from = 0) {
  std::vector<std::string> items;
  // i counts from the start of the whole list, also when from is above 0, because a code is a
  // position: with first_code 1 and from 5 the first item is numbered 6.
  for (std::size_t i = from; i < codes.size(); ++i) {
    items.push_back(std::to_string(first_code + static_cast<int>(i)) + " " +
                    medium_info(codes[i]).words);
  }
  return items;
}

// The medium options with the codes of the registry in this program's
// numbering, and the file options between them.
std::string media_options(Program program) {
  // The first code comes from the program's rules, so the two programs can number the same media
  // differently.
  const int first = program_rules(program).first_medium_code;
  const std::size_t reads = read_codes().size();
  // The range stands for the read codes: six of them from 1 on would give "1-6 as for -S". The
  // loop then adds the write codes from position reads on, which is right as long as both lists
  // share their beginning.
  std::vector<std::string> writes = {std::to_string(first) + "-" +
                                     std::to_string(first + static_cast<int>(reads) - 1) +
                                     " as for -S"};
  // The write codes begin with the read codes.
  for (std::string& item : code_items(first, write_codes(), reads)) writes.push_back(item);
  return wrapped("  -S<code>     read medium: ", code_items(first, read_codes())) +
         "  -T<file>     read file name\n" + wrapped("  -U<code>     write medium: ", writes) +
         "  -V<file>     write file name\n" +
         wrapped("  -I<code>     verify medium: ", code_items(first, verify_codes()));
}

// False when the text did not reach the stream (a full disk, a closed pipe).
bool put(std::FILE* f, const std::string& text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fwrite may have filled the buffer and no more, so a full disk can show up at the flush. The
  // flush comes first in the test so that it runs after a short write too.
  return std::fflush(f) == 0 && written;
}

// The answer to --help or --version: 0 once the text is out, else 1 after
// saying so (a help that never arrived is no success).
int answer_with(Program program, const std::string& text, std::FILE* out, std::FILE* err) {
  if (put(out, text)) return 0;
  // The result of this put is not looked at: the status is 1 in any case.
  put(err, std::string(program_name(program)) + ": write error on standard output\n");
  return 1;
}

}  // namespace

const char* program_name(Program program) {
  return program == Program::romwriter_tty ? "romwriter_tty" : "romwriter";
}

std::string usage_text(Program program) {
  const bool tty = program == Program::romwriter_tty;
  // The blocks are joined in the order of the page, and some rely on their neighbour: the medium
  // options sit between two option blocks, the format names under --format.
  std::string text(tty ? kTtyUsage : kScreenUsage);
  text += kOptionsIntro;
  text += tty ? kTtyOptions : kScreenOptions;
  text += media_options(program);
  text += tty ? kTtyOptionsAfterMedia : kScreenOptionsAfterMedia;
  text += "\n";
  text += kJobOptions;
  // 28 spaces bring the names under the text column of the long options.
  text += std::string(28, ' ') + format_names(", ") + "\n";
  text += kJobOptionsAfterFormats;
  if (tty) text += kBatchOptions;
  text += kCatalogueOptions;
  text += kLongOptions;
  text += tty ? "The help pages: option -H, or command H at the command prompt.\n"
              : "The help pages: option -H.\n";
  text += std::string("The manual: man ") + program_name(program) +
          "; the files: man romwriter-files.\n";
  return text;
}

std::string version_text(Program program) {
  std::string text = std::string(program_name(program)) + " (romwriter) ";
  text += project_version();
  text += '\n';
  // A build that does not know its commit leaves the second line out.
  if (!build_commit().empty()) {
    text += "Built from commit ";
    text += build_commit();
    text += ".\n";
  }
  return text;
}

// Arguments are taken from left to right and the first that settles the matter wins: --help before
// an unknown option gives the help, after it the error. nullopt means that none did and the
// program can go on.
std::optional<int> answer_long_options(Program program, std::span<const char* const> args,
                                       std::FILE* out, std::FILE* err) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a(args[i]);
    // Letter options and plain words are left alone here.
    if (!a.starts_with("--")) continue;
    // An exact match, so --help=x goes on to the tests below.
    if (a == "--help") return answer_with(program, usage_text(program), out, err);
    if (a == "--version") return answer_with(program, version_text(program), out, err);
    // The job and batch options, with the values that belong to them.
    if (const int values = long_option_values(program, a); values >= 0) {
      // The values are stepped over unread, so one that begins with -- is not taken for an option.
      // If --copy at index 0 has 2 values, the next argument looked at is index 3, the loop adding
      // the last step. An index past the end just ends the loop.
      i += static_cast<std::size_t>(values);
      continue;
    }
    const std::string name = program_name(program);
    put(err, name + ": unrecognized option '" + std::string(a) + "'\nTry '" + name +
                 " --help' for more information.\n");
    // 2 is the usage status that the help text gives for --batch. batch_requested gets the whole
    // list, not just the arguments read so far.
    return program == Program::romwriter_tty && batch_requested(args) ? 2 : 1;
  }
  return std::nullopt;
}

}  // namespace rw
