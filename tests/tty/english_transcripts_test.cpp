// romwriter_tty in English: the transcripts of the nine operations, with
// their medium menus, and of the start-up failures are the Japanese ones with
// the texts of the text table replaced, and hold no Japanese character.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "core/base/text/labels.h"
#include "support/label_pieces.h"
#include "tty_run.h"

namespace rw {
namespace {

using test::TtyResult;
using test::Workspace;

// The figures of every time line as "#": the only thing that varies between
// two runs. A figure stands right-aligned in its field, so each run of digits
// and blanks that holds a digit becomes one "#": "  5 " and " 15 " alike.
// Applied after the table's texts are swapped, so both lines share a layout.
std::string masked_times(std::string out) {
  const std::string start = "time ";
  const std::string end = "(1/100) ";
  for (std::size_t p = out.find(start); p != std::string::npos; p = out.find(start, p + 1)) {
    const std::size_t e = out.find(end, p);
    if (e == std::string::npos || e - p > 40) continue;
    const std::string line = out.substr(p + start.size(), e - p - start.size());
    std::string masked;
    for (std::size_t i = 0; i < line.size();) {
      std::size_t j = i;
      bool digit = false;
      while (j < line.size() &&
             (line[j] == ' ' || std::isdigit(static_cast<unsigned char>(line[j])) != 0)) {
        digit = digit || line[j] != ' ';
        ++j;
      }
      if (j > i) {
        masked += digit ? std::string("#") : line.substr(i, j - i);
        i = j;
      } else {
        masked += line[i++];
      }
    }
    out.replace(p + start.size(), e - p - start.size(), masked);
  }
  return out;
}

struct Swap {
  Label id;
  std::string ja, en;
};

// Every piece of the table, the longest first, so that a text is replaced
// before a shorter one inside it.
std::vector<Swap> swaps() {
  std::vector<Swap> out;
  for (const LabelRow& row : kLabels)
    for (const auto& [ja, en] : test::label_pieces(row.id))
      if (ja != en) out.push_back({row.id, ja, en});
  std::stable_sort(out.begin(), out.end(),
                   [](const Swap& a, const Swap& b) { return a.ja.size() > b.ja.size(); });
  return out;
}

// A Japanese transcript with the table's texts in English; the labels met
// are added to `seen`.
std::string in_english(std::string text, std::set<Label>& seen) {
  static const std::vector<Swap> all = swaps();
  for (const Swap& s : all) {
    for (std::size_t p = text.find(s.ja); p != std::string::npos; p = text.find(s.ja, p)) {
      text.replace(p, s.ja.size(), s.en);
      p += s.en.size();
      seen.insert(s.id);
    }
  }
  return text;
}

struct Step {
  const char* what;
  std::vector<std::string> args;
  std::string input;
  const char* remove = nullptr;  // a file taken from the workspace first
};

TEST(EnglishTranscripts, TheNineOperationsAndTheStartUpFailuresInEnglish) {
  const std::string r = "-R27C256";
  // No medium given: each menu is printed and answered.
  const std::vector<Step> steps = {
      {"erase rom", {r, "-MRE", "-Q"}, "\n"},
      {"erase check", {r, "-ME", "-X0", "-Y", "-Q"}, "\n"},
      {"write", {r, "-MW", "-TIMAGE.BIN", "-LA", "-X0", "-Y", "-Z0", "-Q"}, "1\n\n"},
      {"verify", {r, "-MV", "-S1", "-TIMAGE.BIN", "-LA", "-X0", "-Y", "-Z0", "-Q"}, "1\n\n"},
      {"read", {r, "-MR", "-VBACK.HEX", "-LA", "-X0", "-Y", "-Z0", "-Q"}, "5\n\n"},
      {"copy", {"-MC", "-TBACK.HEX", "-VBACK.BIN", "-LA", "-X0", "-Y", "-Z0", "-Q"}, "5\n1\n\n"},
      {"write 1 address", {r, "-MWR", "-A7FFF", "-D0", "-Q"}, ""},
      {"read 1 address", {r, "-MRR", "-A7FFF", "-Q"}, ""},
      {"memory erase", {"-MME", "-X10", "-Y100", "-D5A", "-Q"}, "\n"},
      {"no VC.CFG", {"-MRR", "-A0", "-Q"}, "", "VC.CFG"},
      {"no ROM.CFG", {"-MRR", "-A0", "-Q"}, "", "ROM.CFG"},
  };
  Workspace ja_ws, en_ws;
  ja_ws.write("IMAGE.BIN", test::pattern(0x8000));
  en_ws.write("IMAGE.BIN", test::pattern(0x8000));
  std::set<Label> seen;
  for (const Step& s : steps) {
    if (s.remove != nullptr) {
      std::filesystem::remove(ja_ws.path(s.remove));
      std::filesystem::remove(en_ws.path(s.remove));
    }
    const TtyResult ja = test::run_tty(ja_ws, s.args, s.input);
    const TtyResult en = test::run_tty(en_ws, s.args, s.input, {"ROMW_LANG=en"});
    EXPECT_EQ(en.status, ja.status) << s.what;
    EXPECT_EQ(masked_times(en.out), masked_times(in_english(ja.out, seen))) << s.what;
    EXPECT_EQ(masked_times(en.err), masked_times(in_english(ja.err, seen))) << s.what;
    EXPECT_FALSE(test::has_japanese(en.out)) << s.what << ":\n" << en.out;
    EXPECT_FALSE(test::has_japanese(en.err)) << s.what << ":\n" << en.err;
    if (s.remove != nullptr) {
      ja_ws.write(s.remove, Workspace().read(s.remove));
      en_ws.write(s.remove, Workspace().read(s.remove));
    }
  }
  EXPECT_EQ(en_ws.read("BACK.BIN"), ja_ws.read("BACK.BIN"));
  // Every line-mode text of the table was met.
  for (const Label id : {Label::tty_read_medium, Label::tty_write_medium, Label::tty_verify_medium,
                         Label::ext_intel_hex, Label::time_line, Label::no_rom_cfg,
                         Label::no_vc_cfg, Label::check_env}) {
    EXPECT_EQ(seen.count(id), 1u) << label_utf8(Lang::ja, id);
  }
}

// --lang=en chooses English as ROMW_LANG=en does, and wins over it; an
// unknown language is a usage error.
TEST(EnglishTranscripts, TheOptionAndTheVariable) {
  Workspace ws;
  const std::vector<std::string> args = {"-R27C256", "-MV", "-S1", "-TX.BIN", "-Q"};
  const std::string english = "\nVerify media \n";
  EXPECT_NE(test::run_tty(ws, args, "", {"ROMW_LANG=en"}).out.find(english), std::string::npos);
  std::vector<std::string> with = args;
  with.push_back("--lang=en");
  EXPECT_NE(test::run_tty(ws, with, "").out.find(english), std::string::npos);
  with.back() = "--lang=ja";
  EXPECT_EQ(test::run_tty(ws, with, "", {"ROMW_LANG=en"}).out.find(english), std::string::npos);
  with.back() = "--lang=de";
  const TtyResult bad = test::run_tty(ws, with, "");
  EXPECT_NE(bad.status, 0);
  EXPECT_NE(bad.err.find("unknown language 'de'"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace rw
