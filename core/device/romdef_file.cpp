/*
 * Keeps the opened catalogue as one string of bytes in cx.device.rom_cfg and serves line reads and
 * writes from it; the disk is touched again only to commit, discard or read afresh. read_raw and
 * write_raw turn a line number into a byte offset, the first checking the CR LF and the second
 * supplying it, and the count, record and header functions build on them. A write changes memory
 * only, until romdef_commit or the outermost romdef_close puts the bytes on the disk. Line access
 * therefore belongs between romdef_open and romdef_close, which count their nesting in cfg.depth.
 */
#include "core/device/romdef_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "core/base/files/replacement_file.h"
#include "core/base/services/front_end.h"
#include "core/base/services/message.h"
#include "core/base/state/context.h"
#include "core/base/text/labels.h"
#include "core/base/text/sjis.h"
#include "core/base/text/strf.h"
#include "core/device/config_path.h"
#include "core/device/device_messages.h"

namespace rw {

namespace {

// The columns of a record line that hold decimal digits.
constexpr int kRecordDigitColumns[] = {20, 21, 28, 30, 32, 33, 36, 37, 40};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

long file_size(const Context& cx) { return static_cast<long>(cx.device.rom_cfg.bytes().size()); }

// Raw read of line k: 66 bytes ending in CR LF. 0, or -1 after a report.
int read_raw(Context& cx, int k, std::string& raw) {
  CatalogueFile& cfg = cx.device.rom_cfg;
  if (!cfg.is_open()) {
    post(cx, "ROM.CFG is not open", Tone::alert);
    return -1;
  }
  const std::string& bytes = cfg.bytes();
  const std::size_t offset = static_cast<std::size_t>(k) * kCfgLineLength;
  const std::size_t got =
      offset >= bytes.size() ? 0 : std::min<std::size_t>(kCfgLineLength, bytes.size() - offset);
  if (got != static_cast<std::size_t>(kCfgLineLength)) {
    cfg_report(
        cx, k,
        got == 0 ? "missing (the file ends before it)" : "shorter than 64 characters and CR LF");
    return -1;
  }
  raw.assign(bytes, offset, kCfgLineLength);
  if (raw[64] != '\r' || raw[65] != '\n') {
    cfg_report(cx, k, "not 64 characters and CR LF");
    return -1;
  }
  return 0;
}

// Raw write of line k: the first 64 characters of text, blank-padded, and
// CR LF, into the catalogue's bytes (on the disk at the next commit).
// Never leaves a gap behind the end of the file.
int write_raw(Context& cx, int k, std::string_view text) {
  CatalogueFile& cfg = cx.device.rom_cfg;
  if (!cfg.is_open() || !cfg.writable()) {
    cfg.failure =
        cfg.is_open()
            ? strf("it opens only for reading (%s)",
                   std::strerror(cfg.write_open_error != 0 ? cfg.write_open_error : EACCES))
            : "not open";
    post(cx, strf("%s is not open for writing", cfg.is_open() ? cfg.path().c_str() : "ROM.CFG"),
         Tone::alert);
    return -1;
  }
  const std::size_t offset = static_cast<std::size_t>(k) * kCfgLineLength;
  // An offset equal to the size is allowed: the new line then directly follows the last one.
  // Anything beyond would leave undefined bytes between.
  if (offset > cfg.bytes().size()) {
    cfg_report(cx, k, "cannot be written: the lines before it are missing");
    return -1;
  }
  std::string raw(text.substr(0, kCfgTextLength));
  raw.resize(kCfgTextLength, ' ');
  raw += "\r\n";
  // Identical text returns before cfg.change() is reached, so storing unchanged values does not
  // alter the catalogue. At the end of the file there is nothing to compare with, and the line
  // counts as changed.
  if (cfg.bytes().compare(offset, raw.size(), raw) == 0) return 0;  // no change
  std::string& bytes = cfg.change();
  // At the end of the file this replaces 0 bytes and so appends; a last line cut short at 40 bytes
  // has those 40 replaced by the full 66.
  bytes.replace(offset, std::min<std::size_t>(raw.size(), bytes.size() - offset), raw);
  return 0;
}

// The whole file, or nullopt with errno set.
std::optional<std::string> read_whole(std::FILE* f) {
  std::string bytes;
  char chunk[1 << 14];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, f);
    bytes.append(chunk, got);
    if (got < sizeof chunk) break;
  }
  if (std::ferror(f)) return std::nullopt;
  return bytes;
}

// Opens path with mode and takes its bytes; false when it does not open or
// cannot be read (errno set).
bool adopt_file(CatalogueFile& cfg, const std::string& path, const char* mode, bool writable) {
  // The modes used here, r+b and rb, neither create nor truncate, so a place without the file
  // simply fails. With r+b the open also shows that the file may be written, though the handle is
  // closed again once the bytes are read.
  std::FILE* f = std::fopen(path.c_str(), mode);
  if (f == nullptr) return false;
  std::optional<std::string> bytes = read_whole(f);
  // fclose may overwrite errno, and romdef_open chooses its read-only candidates by the value a
  // failure leaves here.
  const int e = errno;
  std::fclose(f);
  if (!bytes) {
    errno = e;
    return false;
  }
  cfg.adopt(std::move(*bytes), path, writable);
  cfg.depth = 1;
  return true;
}

bool permission_error(int e) { return e == EACCES || e == EROFS || e == EPERM; }

}  // namespace

// Examines the bytes directly instead of through romdef_count_get, so it posts nothing and leaves
// cfg.failure and record_count alone. The first problem found is the one returned.
std::string romdef_problem(const Context& cx) {
  const CatalogueFile& cfg = cx.device.rom_cfg;
  const std::string& bytes = cfg.bytes();
  auto line_problem = [&](int k) -> const char* {
    const std::size_t offset = static_cast<std::size_t>(k) * kCfgLineLength;
    if (offset >= bytes.size()) return "missing (the file ends before it)";
    if (bytes.size() - offset < static_cast<std::size_t>(kCfgLineLength)) {
      return "shorter than 64 characters and CR LF";
    }
    if (bytes[offset + 64] != '\r' || bytes[offset + 65] != '\n') {
      return "not 64 characters and CR LF";
    }
    return nullptr;
  };
  auto at = [&](int k, std::string_view problem) {
    return strf("%s line %d: %.*s", cfg.path().c_str(), k + 1, static_cast<int>(problem.size()),
                problem.data());
  };
  for (int k = 0; k < kCfgHeaderLines; ++k) {
    if (const char* p = line_problem(k)) return at(k, p);
  }
  const std::size_t count_at = static_cast<std::size_t>(kCfgCountLine) * kCfgLineLength + 6;
  int count = 0;
  for (std::size_t c = count_at; c < count_at + 3; ++c) {
    if (!is_digit(bytes[c])) {
      return at(kCfgCountLine, "the record count (columns 7-9) is not three digits");
    }
    count = count * 10 + (bytes[c] - '0');
  }
  for (int k = kCfgHeaderLines; k < kCfgHeaderLines + count; ++k) {
    if (const char* p = line_problem(k)) {
      // Tells the cases apart by the wording of line_problem, so the two must change together.
      // With 5 records counted and the line at k = 14 missing, records 0 and 1 are whole and the
      // message says the file holds 2.
      if (std::string_view(p).rfind("not 64", 0) != 0) {  // cut short
        return at(kCfgCountLine,
                  strf("counts %d records, the file holds %d", count, k - kCfgHeaderLines));
      }
      return at(k, p);
    }
  }
  return {};
}

void cfg_report(Context& cx, int k, std::string_view problem) {
  const CatalogueFile& cfg = cx.device.rom_cfg;
  const std::string path = cfg.is_open() ? cfg.path() : std::string("ROM.CFG");
  cx.device.rom_cfg.failure =
      strf("line %d: %.*s", k + 1, static_cast<int>(problem.size()), problem.data());
  post(cx,
       strf("%s line %d: %.*s", path.c_str(), k + 1, static_cast<int>(problem.size()),
            problem.data()),
       Tone::alert);
}

int romdef_open(Context& cx) {
  CatalogueFile& cfg = cx.device.rom_cfg;
  if (cfg.is_open()) {
    ++cfg.depth;
    return 0;
  }
  // The first place that opens for writing, in search order; only when none
  // does, the first that may be read is used read-only. EPERM is what a file
  // marked immutable answers, whatever the caller's rights.
  const std::vector<std::string> paths = config_candidates("ROM", "ROM.CFG");
  // Holds pointers into paths, which must therefore stay unchanged until the second loop is done.
  // A place where the file is merely absent fails with ENOENT and is not tried again.
  std::vector<std::pair<const std::string*, int>> read_only;
  for (const std::string& path : paths) {
    if (adopt_file(cfg, path, "r+b", true)) return 0;
    if (permission_error(errno)) read_only.emplace_back(&path, errno);
  }
  for (const auto& [path, why] : read_only) {
    if (adopt_file(cfg, *path, "rb", false)) {
      cfg.write_open_error = why;
      // Only the full-screen program writes the catalogue, so only it loses
      // something by a catalogue that may not be written.
      // The catalogue opens first at start-up: the note follows the
      // window's first line, "Memory size" (the command loop posts it).
      if (cx.rules().keeps_job && !cx.device.read_only_noted) {
        cx.device.read_only_note =
            *path +
            ": opens only for reading; ROM.CFG is used read-only and the job values are "
            "not saved";
        cx.device.read_only_noted = true;
      }
      return 0;
    }
  }
  config_fatal(cx, label_text(cx.lang, Label::no_rom_cfg), label_text(cx.lang, Label::check_env));
}

int romdef_commit(Context& cx) {
  CatalogueFile& cfg = cx.device.rom_cfg;
  if (!cfg.is_open() || !cfg.dirty()) return 0;
  ReplacementFile f(cx.write_seam);
  const bool opened = f.open(cfg.path());
  const std::vector<std::string>& stale = f.stale_removed();
  // The new file is committed only after its whole content was written. The next line falls back
  // on EIO, so that a failure without an error number is not taken for success, which e == 0
  // stands for.
  const bool done = opened && f.write(cfg.bytes().data(), cfg.bytes().size()) && f.commit();
  const int e = done ? 0 : (f.error_number() != 0 ? f.error_number() : EIO);
  if (!stale.empty()) {
    std::string text = cfg.path() + ": removed what runs that ended unfinished left beside it:";
    for (const std::string& name : stale) text += " " + name;
    cx.fe->fe_note(text, Tone::normal);
  }
  if (e == 0) {
    cfg.settle(std::string(cfg.bytes()));
    return 0;
  }
  cfg.failure = std::strerror(e);
  // A catalogue with other names (hard links) is filled in place: a copy
  // that failed leaves the new version whole beside it.
  std::string left = "the file was left as it was";
  if (!f.left_partial().empty()) {
    left = (f.target_torn() ? std::string("the file is incomplete") : left) +
           "; the new version is whole in " + f.left_partial();
  }
  post(cx, strf("%s write error: %s; %s", cfg.path().c_str(), std::strerror(e), left.c_str()),
       Tone::alert);
  romdef_discard(cx);
  return -1;
}

void romdef_discard(Context& cx) {
  CatalogueFile& cfg = cx.device.rom_cfg;
  if (!cfg.is_open() || !cfg.dirty()) return;
  // What the disk holds is what the program goes on with.
  if (std::FILE* f = std::fopen(cfg.path().c_str(), "rb")) {
    if (std::optional<std::string> bytes = read_whole(f)) cfg.settle(std::move(*bytes));
    std::fclose(f);
  }
}

// romdef_change calls this after the lock step and before the change runs, so that the change
// starts from what the disk holds then. Lines written but not committed are lost here. The old
// bytes are replaced only once the whole file has been read.
int romdef_reread(Context& cx) {
  CatalogueFile& cfg = cx.device.rom_cfg;
  if (!cfg.is_open()) return -1;
  std::FILE* f = std::fopen(cfg.path().c_str(), "rb");
  std::optional<std::string> bytes;
  if (f != nullptr) {
    bytes = read_whole(f);
    const int e = errno;
    std::fclose(f);
    errno = e;
  }
  if (!bytes) {
    const int e = errno != 0 ? errno : EIO;
    cfg.failure = std::strerror(e);
    post(cx,
         strf("%s cannot be read again: %s; nothing was changed", cfg.path().c_str(),
              std::strerror(e)),
         Tone::alert);
    return -1;
  }
  cfg.settle(std::move(*bytes));
  return 0;
}

void romdef_close(Context& cx) {
  CatalogueFile& cfg = cx.device.rom_cfg;
  if (!cfg.is_open()) return;
  // Inner closes only lower the count; the outermost one commits before cfg.close() is called.
  if (--cfg.depth > 0) return;
  romdef_commit(cx);
  cfg.close();
}

int romdef_count_get(Context& cx) {
  std::string raw;
  if (read_raw(cx, kCfgCountLine, raw) < 0) return -1;
  if (!is_digit(raw[6]) || !is_digit(raw[7]) || !is_digit(raw[8])) {
    cfg_report(cx, kCfgCountLine, "the record count (columns 7-9) is not three digits");
    return -1;
  }
  const int count = (raw[6] - '0') * 100 + (raw[7] - '0') * 10 + (raw[8] - '0');
  const long size = file_size(cx);
  // A count of 12 needs (12 + 12) x 66 = 1584 bytes. A file of 1500 bytes falls short and holds
  // (1500 - 792) / 66 = 10 whole records, which the report names; one shorter than its header is
  // reported as holding 0 rather than a negative number. Lines beyond the counted ones are
  // accepted.
  const long needed = static_cast<long>(kCfgHeaderLines + count) * kCfgLineLength;
  if (size < needed) {
    const long held = size < kCfgHeaderLines * kCfgLineLength
                          ? 0
                          : (size - kCfgHeaderLines * kCfgLineLength) / kCfgLineLength;
    cfg_report(cx, kCfgCountLine, strf("counts %d records, the file holds %ld", count, held));
    return -1;
  }
  cx.device.record_count = count;
  return count;
}

int romdef_count_put(Context& cx, int count) {
  if (count < 0 || count > 999) {
    cfg_report(cx, kCfgCountLine, strf("record count %d does not fit three digits", count));
    return -1;
  }
  std::string raw;
  if (read_raw(cx, kCfgCountLine, raw) < 0) return -1;
  const std::string digits = strf("%03d", count);
  raw.replace(6, 3, digits);
  if (write_raw(cx, kCfgCountLine, std::string_view(raw).substr(0, kCfgTextLength)) < 0) return -1;
  cx.device.record_count = count;
  return 0;
}

int romdef_line_read(Context& cx, int i, std::string& line) {
  if (i < kCurrentRecord) return -1;
  const int k = kCfgHeaderLines + i;
  std::string raw;
  if (read_raw(cx, k, raw) < 0) return -1;
  // This check is what lets romdef_decode turn these columns into numbers without a report of its
  // own.
  for (int col : kRecordDigitColumns) {
    if (!is_digit(raw[static_cast<std::size_t>(col)])) {
      cfg_report(cx, k, strf("column %d holds no digit", col + 1));
      return -1;
    }
  }
  line = raw.substr(0, kCfgTextLength);
  line += ' ';
  return 0;
}

// Does not touch the record count: a record added behind the last counted one is counted only
// after romdef_count_put. The digit columns are not checked here, but romdef_line_read refuses the
// line later if they hold anything else.
int romdef_line_write(Context& cx, int i, std::string_view line) {
  if (i < kCurrentRecord) return -1;
  return write_raw(cx, kCfgHeaderLines + i, line);
}

int cfg_header_read(Context& cx, int k, std::string& text) {
  if (k < 0 || k >= kCfgHeaderLines) return -1;
  std::string raw;
  if (read_raw(cx, k, raw) < 0) return -1;
  text = raw.substr(0, kCfgTextLength);
  return 0;
}

int cfg_header_write(Context& cx, int k, std::string_view text) {
  if (k < 0 || k >= kCfgHeaderLines) return -1;
  return write_raw(cx, k, text);
}

}  // namespace rw
