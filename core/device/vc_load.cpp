/*
 * Finds VC.CFG among the candidate paths, checks its fixed-width records and turns them into the
 * voltage table of the context. vc_load reads the count line first, then as many entry lines as it
 * states, sorting them into Vcc and Vpp entries and skipping the rest. A field must pass digits
 * before code_of converts it. The table is built locally and stored only after the last line has
 * passed, while a bad file goes through malformed or config_fatal and ends the program.
 */
#include "core/device/vc_load.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/base/state/context.h"
#include "core/base/text/labels.h"
#include "core/base/text/sjis.h"
#include "core/base/text/strf.h"
#include "core/device/config_path.h"
#include "core/device/device_messages.h"

namespace rw {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Also true for an empty view; the callers pass fixed widths of three or four characters.
bool digits(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Needs digits to have passed. Four digits reach at most 9999, so the narrowing to int16_t loses
// nothing; "0420" gives 420.
int16_t code_of(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return static_cast<int16_t>(v);
}

[[noreturn]] void malformed(Context& cx, const std::string& path, int line,
                            std::string_view problem) {
  config_fatal(cx,
               strf("%s line %d: %.*s \n", path.c_str(), line, static_cast<int>(problem.size()),
                    problem.data()),
               "VC.CFG Read error \n");
}

}  // namespace

int vc_load(Context& cx) {
  std::unique_ptr<std::FILE, FileCloser> file;
  std::string path;
  for (const std::string& candidate : config_candidates("VC", "VC.CFG")) {
    // Binary mode keeps CR LF as two bytes, on which the record lengths and the checks below
    // depend.
    file.reset(std::fopen(candidate.c_str(), "rb"));
    if (file) {
      path = candidate;
      std::error_code ec;
      cx.device.vc_path = std::filesystem::absolute(candidate, ec).string();
      break;
    }
  }
  if (!file) {
    config_fatal(cx, label_text(cx.lang, Label::no_vc_cfg), label_text(cx.lang, Label::check_env));
  }

  std::string head(kVcHeaderLength, '\0');
  const std::size_t got_head = std::fread(head.data(), 1, head.size(), file.get());
  if (std::ferror(file.get())) config_fatal(cx, "VC.CFG Read error \n", "");
  if (got_head != head.size() || head[3] != '\r' || head[4] != '\n') {
    malformed(cx, path, 1, "not three digits and CR LF");
  }
  if (!digits(std::string_view(head).substr(0, 3)))
    malformed(cx, path, 1, "the entry count is not three digits");
  const int count = code_of(std::string_view(head).substr(0, 3));

  VoltageTable table;
  std::string line(kVcLineLength, '\0');
  for (int n = 0; n < count; ++n) {
    const int line_no = n + 2;
    const std::size_t got = std::fread(line.data(), 1, line.size(), file.get());
    if (std::ferror(file.get())) config_fatal(cx, "VC.CFG Read error \n", "");
    // A last line without its CR LF is short too and gets this message.
    if (got != line.size()) {
      malformed(cx, path, line_no, strf("missing: the count says %d entry lines", count));
    }
    if (line[30] != '\r' || line[31] != '\n')
      malformed(cx, path, line_no, "not 30 characters and CR LF");
    const std::string_view text(line);
    const std::string_view keyword = text.substr(0, 8);
    const bool vcc = keyword == "VCCROM  ";
    const bool vpp = keyword == "VPPROM  ";
    if (!vcc && !vpp) continue;  // a comment

    if (!digits(text.substr(19, 4)))
      malformed(cx, path, line_no, "the code (columns 20-23) is not four digits");
    if (vpp && !digits(text.substr(24, 4))) {
      malformed(cx, path, line_no, "the second code (columns 25-28) is not four digits");
    }
    // The padding blanks stay in the name, since look-ups compare all 7 characters.
    const std::string name(text.substr(11, 7));
    if (vcc) {
      if (table.vcc.size() >= kVoltageEntriesMax) {
        malformed(cx, path, line_no, strf("more than %zu VCCROM lines", kVoltageEntriesMax));
      }
      table.vcc.push_back({name, code_of(text.substr(19, 4))});
    } else {
      if (table.vpp.size() >= kVoltageEntriesMax) {
        malformed(cx, path, line_no, strf("more than %zu VPPROM lines", kVoltageEntriesMax));
      }
      table.vpp.push_back({name, code_of(text.substr(19, 4)), code_of(text.substr(24, 4))});
    }
  }
  cx.device.voltages = std::move(table);
  return 0;
}

}  // namespace rw
