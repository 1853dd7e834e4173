/*
 * Reads the whole catalogue, keeps the entries whose name or category matches the pattern, and
 * prints them in catalogue order as text lines or one JSON array. Both forms are made from the
 * same collected facts, so they agree on every value. Standard output is written only after the
 * last entry has been read, so a read error part way leaves no partial list there.
 */
#include "core/job/device_list.h"

#include <vector>

#include "core/base/services/console.h"
#include "core/base/services/program_exit.h"
#include "core/base/state/context.h"
#include "core/base/text/strf.h"
#include "core/base/text/upper_case.h"
#include "core/board/class_traits.h"
#include "core/device/category_table.h"
#include "core/device/pulse_width.h"
#include "core/device/romdef_file.h"
#include "core/device/romdef_record.h"
#include "core/job/batch/batch_status.h"
#include "core/job/log/job_log.h"
#include "core/job/long_options.h"

namespace rw {
namespace {

std::string trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

struct Facts {
  std::string name;
  std::string category;
  long long size = 0;
  int bus_bits = 8;
  std::string vcc;
  std::string vpp;
  std::string pulse;
  const char* method = "";
  const char* erase = "";
};

Facts facts_of(const RomDef& def) {
  Facts f;
  f.name = trimmed(def.name);
  f.vcc = trimmed(def.vcc);
  f.vpp = trimmed(def.vpp);
  f.pulse = trimmed(pulse_width_text(def.tpals, def.kpals));
  const RomCategory* row = category_row(def.ctg);
  // An entry whose category has no row is still listed, with the default size 0 and 8-bit bus.
  if (row == nullptr) {
    f.category = "?";
    f.method = "unknown category";
    f.erase = "unknown";
    return f;
  }
  f.category = row->name;
  f.bus_bits = row->width == 1 ? 16 : 8;
  // max_ad is the last address, hence the + 1, and width is the shift from addresses to bytes:
  // max_ad 32767 with width 1 gives 32768 words, 65536 bytes. The cast comes first so that the sum
  // is made in the wide type.
  f.size = (static_cast<long long>(row->max_ad) + 1) << row->width;
  f.method = class_traits(row->alg).method_text;
  f.erase = class_traits(row->alg).erase_text;
  return f;
}

}  // namespace

bool glob_matches(std::string_view pattern, std::string_view text) {
  const std::string p = upper_case(pattern);
  const std::string t = upper_case(text);
  // Iterative match with one point to come back to after the last "*".
  std::size_t i = 0;
  std::size_t j = 0;
  // star is the place of the last "*" met in the pattern, npos before the first; mark is where in
  // the text the part after that star was last tried.
  std::size_t star = std::string::npos;
  std::size_t mark = 0;
  while (j < t.size()) {
    if (i < p.size() && (p[i] == '?' || p[i] == t[j])) {
      ++i;
      ++j;
    } else if (i < p.size() && p[i] == '*') {
      star = i++;
      mark = j;
    } else if (star != std::string::npos) {
      // On a mismatch the last star takes one more character and the pattern after it starts
      // again. "A*C" against "ABCC": the star takes "B", C matches, but text is left over, so it
      // takes "BC" and the final C matches.
      i = star + 1;
      j = ++mark;
    } else {
      return false;
    }
  }
  while (i < p.size() && p[i] == '*') ++i;
  // Pattern left over means that the text ended too soon: "27C?" does not match "27C".
  return i == p.size();
}

std::string device_list_line(const RomDef& def) {
  const Facts f = facts_of(def);
  return strf("%-20s %-10s %8lld bytes %2d-bit Vcc %-7s Vpp %-7s pulse %-6s %s; erased: %s",
              f.name.c_str(), f.category.c_str(), f.size, f.bus_bits, f.vcc.c_str(), f.vpp.c_str(),
              f.pulse.c_str(), f.method, f.erase);
}

std::string device_list_json(const RomDef& def) {
  const Facts f = facts_of(def);
  return "{\"name\":" + json_sjis_string(f.name) + ",\"category\":" + json_string(f.category) +
         strf(",\"size\":%lld,\"bus_width\":%d", f.size, f.bus_bits) +
         ",\"vcc\":" + json_sjis_string(f.vcc) + ",\"vpp\":" + json_sjis_string(f.vpp) +
         ",\"pulse_width\":" + json_string(f.pulse) + ",\"method\":" + json_string(f.method) +
         ",\"erase\":" + json_string(f.erase) + "}";
}

namespace {

int catalogue_unreadable(Context& cx) {
  cx.console->write_error(std::string(program_name(cx.program)) +
                          ": the catalogue (ROM.CFG) could not be read\n");
  return kBatchUsage;
}

}  // namespace

int list_devices_command(Context& cx, const std::string& pattern, bool json) {
  std::vector<RomDef> found;
  try {
    romdef_open(cx);
    const int count = romdef_count_get(cx);
    std::string line;
    for (int i = 0; i < count; ++i) {
      if (romdef_line_read(cx, i, line) < 0) {
        romdef_close(cx);
        return catalogue_unreadable(cx);
      }
      const RomDef def = romdef_decode(line);
      const RomCategory* row = category_row(def.ctg);
      // The name is compared without its trailing blanks; with them a pattern such as "*256" would
      // miss a padded name.
      if (pattern.empty() || glob_matches(pattern, trimmed(def.name)) ||
          (row != nullptr && glob_matches(pattern, row->name))) {
        found.push_back(def);
      }
    }
    romdef_close(cx);
    // A negative count skips the loop, so the catalogue is already closed when the error is
    // reported.
    if (count < 0) return catalogue_unreadable(cx);
  } catch (const ProgramExit&) {
    // Opening or reading the catalogue may end in a ProgramExit; caught here, it becomes a
    // reported status 2 like any other read failure.
    return catalogue_unreadable(cx);
  }
  std::string out = json ? "[" : "";
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (json) {
      out += (i == 0 ? "\n  " : ",\n  ") + device_list_json(found[i]);
    } else {
      out += device_list_line(found[i]) + "\n";
    }
  }
  // With no entries the brackets close at once, so the output is still a valid array, "[]".
  if (json) out += found.empty() ? "]\n" : "\n]\n";
  cx.console->write_data(out);
  // An empty catalogue listed without a pattern is no failure and ends with 0.
  if (found.empty() && !pattern.empty()) {
    cx.console->write_error(std::string(program_name(cx.program)) + ": no device matches " +
                            pattern + "\n");
    return kBatchFailed;
  }
  return kBatchOk;
}

}  // namespace rw
