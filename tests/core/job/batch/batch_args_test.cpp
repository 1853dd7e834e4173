// The long options as the letters they stand for, their numbers, the format
// names and guesses, and the one mapping from today's status to batch mode's.
#include "core/job/batch/batch_args.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/state/context.h"
#include "core/device/category_table.h"
#include "core/job/batch/batch_formats.h"
#include "core/job/batch/batch_status.h"
#include "core/job/device_list.h"
#include "support/temp_dir.h"

namespace rw {
namespace {

// Puts one blank between the entries, so a whole letter list can be compared and printed as a
// single text.
std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += (s.empty() ? "" : " ") + x;
  return s;
}

BatchArgs parse(Program p, const std::vector<const char*>& args) {
  return parse_batch_args(p, args);
}

TEST(BatchArgs, LongOptionsBecomeTheirLettersInPlace) {
  struct Case {
    std::vector<const char*> args;
    const char* letters;
  };
  // An operation becomes -M with its letter, then -T for the file it reads or -V for the file it
  // writes. --format becomes -S after a -T file and -U after a -V file. Numbers are rewritten as
  // bare hex: 4k is 4096 and becomes -Y1000, and --offset=-0x10 becomes -Z-10. --count=all leaves
  // -Y without a value, while --batch and --log produce no letter at all.
  const std::vector<Case> cases = {
      {{"-R27C256", "-MW", "-Q"}, "-R27C256 -MW -Q"},  // letters pass unchanged
      {{"--device=27C256", "--write", "fw.hex"}, "-R27C256 -MW -Tfw.hex"},
      {{"--device", "27C256", "--write=fw.hex", "--format", "ihex"}, "-R27C256 -MW -Tfw.hex -S4"},
      {{"--read=out.s19", "--format=srec"}, "-MR -Vout.s19 -U2"},
      {{"--verify=a.bin"}, "-MV -Ta.bin -I1"},
      // --format names the file just before it, between the files of --copy too.
      {{"--copy", "a.hex", "--format=ihex32", "b.bin", "--format=bin"},
       "-MC -Ta.hex -S6 -Vb.bin -U1"},
      {{"--copy", "a.hex", "--format", "ihex-seg", "b.bin"}, "-MC -Ta.hex -S5 -Vb.bin"},
      {{"--copy=a.hex", "--format", "srec", "b.bin"}, "-MC -Ta.hex -S2 -Vb.bin"},
      {{"--copy=a.hex", "b.bin", "--format=ihex-seg"}, "-MC -Ta.hex -Vb.bin -U5"},
      {{"--copy", "a.hex", "out.txt", "--format", "srec"}, "-MC -Ta.hex -Vout.txt -U2"},
      {{"--blank-check", "--top=0x100", "--count", "4k"}, "-ME -X100 -Y1000"},
      {{"--erase"}, "-MRE"},
      {{"--count=all", "--offset=-0x10", "--align=g3"}, "-Y -Z-10 -Lg3"},
      // A later letter still wins, as among letters.
      {{"--top=10", "-X20"}, "-X10 -X20"},
      {{"--batch", "--log=jobs.jsonl", "-MW"}, "-MW"},
  };
  for (const auto& c : cases) {
    const BatchArgs a = parse(Program::romwriter_tty, c.args);
    EXPECT_EQ(a.error, "") << c.letters;
    EXPECT_EQ(joined(a.letters), c.letters);
  }
  // romwriter numbers its media from 0.
  EXPECT_EQ(joined(parse(Program::romwriter, {"--log=x", "-MW"}).letters), "-MW");
  EXPECT_EQ(joined(parse(Program::romwriter, {"--write=a.hex", "--format=ihex"}).letters),
            "-MW -Ta.hex -S3");
  EXPECT_EQ(joined(parse(Program::romwriter, {"--verify=a.s", "--format=srec"}).letters),
            "-MV -Ta.s -S1 -I0");
  EXPECT_EQ(parse(Program::romwriter, {"--batch"}).error, "unrecognized option '--batch'");
}

TEST(BatchArgs, FlagsAndErrors) {
  const BatchArgs dry = parse(Program::romwriter_tty, {"--dry-run", "--write=a"});
  EXPECT_TRUE(dry.dry_run);
  // --dry-run switches batch mode on by itself, which is why --quiet is accepted beside it further
  // down without --batch.
  EXPECT_TRUE(dry.batch);
  const BatchArgs list = parse(Program::romwriter_tty, {"--list-devices=27*", "--json"});
  EXPECT_TRUE(list.list_devices);
  EXPECT_EQ(list.list_pattern, "27*");
  EXPECT_TRUE(list.json);
  EXPECT_TRUE(parse(Program::romwriter_tty, {"--list-devices"}).list_pattern.empty());
  // The pattern joined or as the next argument; an option after it is no pattern.
  struct Pattern {
    std::vector<const char*> args;
    const char* pattern;
  };
  const Pattern patterns[] = {{{"--list-devices", "27C256"}, "27C256"},
                              {{"--list-devices", "27*", "--json"}, "27*"},
                              {{"--list-devices", "--json"}, ""},
                              {{"--batch", "--list-devices"}, ""}};
  for (const Pattern& p : patterns) {
    const BatchArgs a = parse(Program::romwriter_tty, p.args);
    EXPECT_EQ(a.list_pattern, p.pattern) << p.args[0] << " " << p.args[1];
    EXPECT_EQ(a.error, "") << p.args[1];
    // An empty letter list shows that the pattern was taken by --list-devices and not passed on as
    // an argument of its own.
    EXPECT_TRUE(a.letters.empty()) << p.args[1];
  }
  EXPECT_TRUE(parse(Program::romwriter_tty, {"--quiet", "--batch"}).quiet);
  EXPECT_EQ(parse(Program::romwriter_tty, {"--dry-run", "--quiet"}).error, "");

  // Each text need only occur somewhere in the message. For --copy, an option or its value must
  // not be taken for the missing second file: in "--copy a --format bin" the word bin belongs to
  // --format. A format applies to the file named just before it, and a file can take just one.
  const std::vector<std::pair<std::vector<const char*>, const char*>> errors = {
      {{"--write"}, "option '--write' requires an argument"},
      {{"--copy", "a"}, "option '--copy' requires two arguments"},
      {{"--copy", "a", "--format=bin"}, "option '--copy' requires two arguments"},
      {{"--copy", "a", "--format", "bin"}, "option '--copy' requires two arguments"},
      {{"--copy", "a", "--format"}, "option '--format' requires an argument"},
      {{"--top=0x1g"}, "option '--top': bad value"},
      {{"--count=-5"}, "option '--count': bad value"},
      {{"--format=bin"}, "no file is named before it"},
      {{"--format=bin", "--write=a"}, "no file is named before it"},
      {{"--write=a", "--format=elf"}, "unknown format 'elf'"},
      {{"--write=a", "--format=bin", "--format=srec"}, "a has its format already"},
      {{"--copy", "a", "b", "--format=bin", "--format=srec"}, "b has its format already"},
      {{"--write=a", "--read=b"}, "two operations"},
      {{"--batch=yes"}, "unrecognized option '--batch=yes'"},
      {{"--log="}, "requires a file name"},
      {{"--json"}, "option '--json' goes with '--list-devices'"},
      {{"--batch", "--json", "--write=a"}, "option '--json' goes with '--list-devices'"},
      {{"--quiet", "--write=a"}, "option '--quiet' goes with '--batch'"},
  };
  for (const auto& [args, text] : errors) {
    const BatchArgs a = parse(Program::romwriter_tty, args);
    EXPECT_NE(a.error.find(text), std::string::npos) << args[0] << ": " << a.error;
  }
}

TEST(BatchArgs, NumbersAreHexOrSizes) {
  struct Case {
    const char* text;
    bool negative;
    bool ok;
    long long value;
  };
  // Without a suffix the digits are hex, so 8000 means 0x8000. With k, K or M they are decimal
  // unless 0x precedes them: 32k is 32 * 1024 = 32768, and 0x10k is 16 * 1024 = 0x4000. A small m
  // is refused. The largest value is 7fffffff, so 2048M, which is 80000000 in hex, is one too
  // many. A minus sign passes just where the caller allows negative numbers.
  const std::vector<Case> cases = {
      {"8000", false, true, 0x8000},
      {"0x8000", false, true, 0x8000},
      {"0X7fff", false, true, 0x7FFF},
      {"32k", false, true, 32768},
      {"32K", false, true, 32768},
      {"1M", false, true, 0x100000},
      {"0x10k", false, true, 0x4000},
      {"-100", true, true, -0x100},
      {"-100", false, false, 0},
      {"", false, false, 0},
      {"0x", false, false, 0},
      {"k", false, false, 0},
      {"1m", false, false, 0},
      {"12G", false, false, 0},
      {"7fffffff", false, true, 0x7FFFFFFF},
      {"80000000", false, false, 0},
      {"2048M", false, false, 0},
  };
  for (const auto& c : cases) {
    long long v = 0;
    EXPECT_EQ(parse_long_number(c.text, c.negative, v), c.ok) << c.text;
    // The value is compared after a success alone; a refused text makes no promise about v.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(BatchArgs, SerialNumberAndItsFile) {
  struct Case {
    const char* arg;
    bool ok;
    int32_t address;
    uint32_t value;
    uint32_t step;
    SerialFormat format;
    int digits;
  };
  // The fields are address, value, step and format, and the last two may be left out, giving a
  // step of 1 and le32. Numbers are hex, so a step written as 10 is 0x10. The ascii format carries
  // its digit count, from 1 to 10, and ten digits are enough for the largest 32-bit value,
  // 4294967295. The binary formats leave digits at 0.
  const std::vector<Case> cases = {
      {"--serial=7ff0,100", true, 0x7FF0, 0x100, 1, SerialFormat::le32, 0},
      {"--serial=0x7ff0,0x100,2", true, 0x7FF0, 0x100, 2, SerialFormat::le32, 0},
      {"--serial=10,ff,10,be16", true, 0x10, 0xFF, 0x10, SerialFormat::be16, 0},
      {"--serial=0,1,1,le16", true, 0, 1, 1, SerialFormat::le16, 0},
      {"--serial=0,1,1,be32", true, 0, 1, 1, SerialFormat::be32, 0},
      {"--serial=0,1,1,ascii6", true, 0, 1, 1, SerialFormat::ascii, 6},
      {"--serial=0,1,1,ascii10", true, 0, 1, 1, SerialFormat::ascii, 10},
      {"--serial=0,1,1,ascii11", false, 0, 0, 0, SerialFormat::le32, 0},
      {"--serial=0,1,1,ascii0", false, 0, 0, 0, SerialFormat::le32, 0},
      {"--serial=0,1,1,ascii", false, 0, 0, 0, SerialFormat::le32, 0},
      {"--serial=0,1,1,le24", false, 0, 0, 0, SerialFormat::le32, 0},
      {"--serial=7ff0", false, 0, 0, 0, SerialFormat::le32, 0},
      {"--serial=7ff0,", false, 0, 0, 0, SerialFormat::le32, 0},
      {"--serial=7ff0,1g", false, 0, 0, 0, SerialFormat::le32, 0},
      {"--serial=-1,1", false, 0, 0, 0, SerialFormat::le32, 0},
      {"--serial=0,1,1,le32,x", false, 0, 0, 0, SerialFormat::le32, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    const BatchArgs a = parse(Program::romwriter_tty, {"--batch", c.arg});
    EXPECT_EQ(a.error.empty(), c.ok) << a.error;
    // given stays false after a refused text, so code that looks at it will not use half-read
    // fields.
    EXPECT_EQ(a.serial.given, c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(a.serial.address, c.address);
    EXPECT_EQ(a.serial.value, c.value);
    EXPECT_EQ(a.serial.step, c.step);
    EXPECT_EQ(a.serial.format, c.format);
    EXPECT_EQ(a.serial.digits, c.digits);
  }
  const BatchArgs file =
      parse(Program::romwriter_tty, {"--serial=0,1", "--serial-file", "next.txt"});
  EXPECT_EQ(file.error, "");
  EXPECT_EQ(file.serial.file, "next.txt");
  // A file for the next number makes no sense without a serial number, so the option is refused on
  // its own.
  EXPECT_NE(parse(Program::romwriter_tty, {"--serial-file=next.txt"}).error, "");
  // The production options are romwriter_tty's.
  EXPECT_NE(parse(Program::romwriter, {"--serial=0,1"}).error, "");
}

TEST(BatchArgs, ValuesOfLongOptionsForTheFirstPass) {
  // The result is how many of the following arguments the option still takes, so that a first pass
  // over the command line can step over them. A value joined with = counts as taken: --copy needs
  // two more arguments, --copy=a one. An unknown option gives -1, and what is known depends on the
  // program.
  EXPECT_EQ(long_option_values(Program::romwriter_tty, "--write"), 1);
  EXPECT_EQ(long_option_values(Program::romwriter_tty, "--write=a"), 0);
  EXPECT_EQ(long_option_values(Program::romwriter_tty, "--copy"), 2);
  EXPECT_EQ(long_option_values(Program::romwriter_tty, "--copy=a"), 1);
  EXPECT_EQ(long_option_values(Program::romwriter_tty, "--batch"), 0);
  EXPECT_EQ(long_option_values(Program::romwriter_tty, "--list-devices=x"), 0);
  EXPECT_EQ(long_option_values(Program::romwriter_tty, "--frob"), -1);
  EXPECT_EQ(long_option_values(Program::romwriter, "--batch"), -1);
  EXPECT_EQ(long_option_values(Program::romwriter, "--log=f"), 0);
}

TEST(BatchFormats, ContentAndExtensionGuesses) {
  test::TempDir dir;
  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the returned path is read.
  const auto write = [&](const char* name, const std::string& text) {
    std::ofstream(dir.path() / name, std::ios::binary) << text;
    return (dir.path() / name).string();
  };
  // The record type decides between the Intel hex formats. In :020000040001F9 the length is 02,
  // the address 0000 and the type 04, which means ihex32; type 02 means ihex_seg, and plain data
  // records alone mean ihex.
  EXPECT_EQ(format_by_content(write("a", ":10000000000102030405060708090A0B0C0D0E0F78\n")),
            Medium::ihex);
  EXPECT_EQ(format_by_content(write("b", ":020000040001F9\n:00000001FF\n")), Medium::ihex32);
  EXPECT_EQ(format_by_content(write("c", ":020000021000EC\n:00000001FF\n")), Medium::ihex_seg);
  EXPECT_EQ(format_by_content(write("d", "S00600004844521B\nS9030000FC\n")), Medium::sformat);
  // The length 5 is needed because the text begins with a zero byte, at which a plain string
  // constructor would stop. The S1 further in must not turn binary data into S records.
  EXPECT_EQ(format_by_content(write("e", std::string("\x00\x01:S1", 5))), Medium::binary);
  EXPECT_EQ(format_by_content(write("f", "")), Medium::binary);
  // A file that cannot be read gives no format, whereas an empty one counts as binary.
  EXPECT_EQ(format_by_content((dir.path() / "none").string()), std::nullopt);

  // A text line before the records hides them no longer.
  EXPECT_EQ(format_by_content(write("g", "fw 1.2\n:020000040001F9\n:00000001FF\n")),
            Medium::ihex32);

  // .hex is Intel hex as objcopy writes it: plain below 10000h, type 04
  // records past it.
  EXPECT_EQ(format_by_extension("FW.HEX"), Medium::ihex32);
  EXPECT_EQ(format_by_extension("fw.ihex"), Medium::ihex32);
  EXPECT_EQ(format_by_extension("fw.h86"), Medium::ihex);
  EXPECT_EQ(format_by_extension("fw.s19"), Medium::sformat);
  EXPECT_EQ(format_by_extension("fw.s"), Medium::sformat);
  // A dot in a directory name is not an extension: the file itself is called fw and has none.
  EXPECT_EQ(format_by_extension("dir.s19/fw"), std::nullopt);
  EXPECT_EQ(format_by_extension("dir.d/fw.bin"), Medium::binary);
  EXPECT_EQ(format_by_extension("fw.img"), std::nullopt);
  EXPECT_EQ(format_by_extension("fw"), std::nullopt);

  // The extension also settles which records are written: s19, s28 and s37 each fix one S-record
  // type, while srec, mot and s ask for the shortest that fits. Extensions that say nothing about
  // records leave the choice to the medium.
  const struct {
    const char* name;
    FileRecords records;
  } records[] = {
      {"fw.HEX", FileRecords::linear_past_64k},
      {"fw.ihx", FileRecords::linear_past_64k},
      {"fw.h86", FileRecords::medium},
      {"fw.s19", FileRecords::s1},
      {"fw.S28", FileRecords::s2},
      {"fw.s37", FileRecords::s3},
      {"fw.srec", FileRecords::s_shortest},
      {"fw.mot", FileRecords::s_shortest},
      {"fw.s", FileRecords::s_shortest},
      {"fw.bin", FileRecords::medium},
      {"fw.img", FileRecords::medium},
  };
  for (const auto& r : records) EXPECT_EQ(records_by_extension(r.name), r.records) << r.name;
  EXPECT_TRUE(named_as_text_format("a.S19"));
  EXPECT_FALSE(named_as_text_format("a.bin"));
  EXPECT_FALSE(named_as_text_format("a.img"));

  const ProgramRules& tty = program_rules(Program::romwriter_tty);
  const ProgramRules& full = program_rules(Program::romwriter);
  EXPECT_EQ(format_code(tty, Medium::ihex, false), 4);
  EXPECT_EQ(format_code(full, Medium::ihex, true), 3);
  EXPECT_EQ(format_code(tty, Medium::sformat, true), 2);
  // Code 3 does exist in romwriter_tty, but it stands for memory, which is no file format, so the
  // lookup gives nothing.
  EXPECT_EQ(format_of_code(tty, 3), std::nullopt);  // Memory
  EXPECT_EQ(format_of_code(full, 5), Medium::ihex32);
  // The names as the messages list them.
  EXPECT_EQ(format_names(", "), "bin, ihex, ihex-seg, ihex32, srec");
  EXPECT_EQ(format_names(" or "), "bin, ihex, ihex-seg, ihex32 or srec");
}

// Both statuses come from the operation's outcome alone: the line-mode one
// from the status before it, the batch one from the worst operation.
TEST(BatchStatus, BothStatusesComeFromTheOutcome) {
  enum Kind { nothing, ran, refused, failed, ran_failed, refused_then_failed };
  struct Case {
    Kind kind;
    int before;
    int line;   // without --batch
    int batch;  // with --batch
  };
  // Line mode returns 5 after a good transfer and 0 after a failure, and otherwise hands back the
  // status it had before. Batch mode ignores that earlier status: 0 when nothing went wrong, 2
  // when there was just a refusal and 1 for a failure.
  const std::vector<Case> cases = {
      {nothing, 3, 3, 0},  // a question, a single address that went well
      {nothing, 5, 5, 0},  // an operation without a transfer keeps the last one's word
      {ran, 3, 5, 0},      // a transfer that went well
      {ran, 0, 5, 0},      // ... also after an earlier failure
      {refused, 3, 3, 2},  // nothing was tried: "Address over", an unknown device
      {refused, 5, 5, 2},
      {failed, 5, 0, 1},               // a failure outside a transfer (the erase check)
      {ran_failed, 3, 0, 1},           // a transfer that counted a difference
      {refused_then_failed, 3, 0, 1},  // a failure beside a refusal is a failure
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // The kinds are built from the two things an Outcome records, a transfer that ran and the
    // causes passed to fail(). For refused_then_failed the refusal comes first, so the expected 1
    // shows that it does not hide the later failure.
    Outcome o;
    if (c.kind == ran || c.kind == ran_failed) o.transfer_ran = true;
    if (c.kind == refused || c.kind == refused_then_failed)
      o.fail(Cause::refused_parameter, "Address over");
    if (c.kind == failed || c.kind == ran_failed || c.kind == refused_then_failed)
      o.fail(Cause::verify_difference, "1 verify difference");
    EXPECT_EQ(line_status_after(c.before, o), c.line);
    RunOutcome run;
    run.add(o);
    EXPECT_EQ(batch_status(false, run), c.batch);
  }
  // A fatal configuration error or an internal check, and a job log that
  // did not take its record.
  EXPECT_EQ(batch_status(true, RunOutcome{}), kBatchUsage);
  // No operation failed in this run, so the log alone is what turns the status into a failure.
  EXPECT_EQ(batch_status(false, RunOutcome{.log_failed = true}), kBatchFailed);
  // The worst operation of the run decides.
  RunOutcome run;
  // The bad outcome is added first and a good one last, so a status taken from the last operation
  // would be wrong here.
  Outcome bad;
  bad.fail(Cause::not_erased, "3 bytes not erased");
  run.add(bad);
  run.add(Outcome{});
  EXPECT_EQ(batch_status(false, run), kBatchFailed);
}

TEST(DeviceList, GlobWithoutRegardToCase) {
  struct Case {
    const char* pattern;
    const char* text;
    bool match;
  };
  // The pattern must cover the whole text, so 2764 does not match 2764A. A ? stands for exactly
  // one character, which 27256 lacks after 27, while a * may also stand for none. In a*b*c against
  // aXbYbZc the second * covers YbZ, including a further b.
  const std::vector<Case> cases = {
      {"27c256", "27C256", true},
      {"*c256", "AT28C256", true},
      {"27?256", "27C256", true},
      {"27?256", "27256", false},
      {"*", "", true},
      {"27*", "2764", true},
      {"27*", "AT27", false},
      {"*28*256*", "AT28C256", true},
      {"2764", "2764A", false},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(glob_matches(c.pattern, c.text), c.match) << c.pattern << " " << c.text;
}

TEST(DeviceList, LineAndJsonOfAnEntry) {
  RomDef def;
  def.name = "AT28C256            ";
  def.ctg = 47;  // the last row
  def.vcc = "5V     ";
  def.vpp = "5V     ";
  RomDef eprom;
  eprom.name = "27C1024             ";
  // The size is given in bytes even for a 16-bit part: 131072 bytes are 65536 words.
  eprom.ctg = 19;  // 271024: 16 bits wide
  eprom.vcc = "6.25V  ";
  eprom.vpp = "12.75V ";
  const std::string line = device_list_line(eprom);
  // rfind with position 0 looks at the start of the line alone, so this checks the name column, 20
  // characters and a blank, and the category after it.
  EXPECT_EQ(line.rfind("27C1024              271024", 0), 0u) << line;
  EXPECT_NE(line.find("131072 bytes 16-bit Vcc 6.25V   Vpp 12.75V"), std::string::npos) << line;
  EXPECT_NE(line.find("UV-EPROM or OTP"), std::string::npos);
  const std::string eeprom = device_list_line(def);
  EXPECT_NE(eeprom.find("28C256"), std::string::npos) << eeprom;
  EXPECT_NE(eeprom.find("EEPROM page write; erased: electrically, by the program"),
            std::string::npos)
      << eeprom;
  const std::string json = device_list_json(eprom);
  EXPECT_NE(json.find("\"size\":131072,\"bus_width\":16"), std::string::npos) << json;
  // The entry has to be one bare object, with no comma or line end of its own.
  EXPECT_EQ(json.front(), '{');
  EXPECT_EQ(json.back(), '}');
}

// The category row of that name, looked up as the catalogue names it.
int16_t category_named(const char* name) {
  for (int ctg = 0; ctg < kCategoryCount; ++ctg) {
    if (std::string_view(category_row(ctg)->name) == name) return static_cast<int16_t>(ctg);
  }
  return -1;
}

TEST(DeviceList, EachClassShowsItsOwnMethodAndErase) {
  struct Case {
    const char* category;
    const char* shown;
  };
  const Case cases[] = {
      {"2716", "UV-EPROM or OTP; erased: UV light (an OTP part cannot be erased)"},
      {"27256", "UV-EPROM or OTP; erased: UV light (an OTP part cannot be erased)"},
      {"28F256", "flash; erased: electrically, outside this program"},
      {"29C256", "flash, page write; erased: electrically, by the program (Erase rom)"},
      {"28C256", "EEPROM page write; erased: electrically, by the program (Erase rom)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    RomDef def;
    // Name and voltages are the same for all the cases, so a difference in the shown method and
    // erase text can come from the category alone.
    def.name = "PART                ";
    def.ctg = category_named(c.category);
    // Stops here if a category name is not in the table, before -1 reaches device_list_line as a
    // category.
    ASSERT_GE(def.ctg, 0);
    def.vcc = "5V     ";
    def.vpp = "5V     ";
    const std::string line = device_list_line(def);
    EXPECT_NE(line.find(c.shown), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace rw
