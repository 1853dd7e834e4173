#include "core/device/romdef_file.h"

#include <cerrno>
#include <cstdio>

#include "core/base/services/message.h"
#include "core/base/state/context.h"
#include "core/base/text/sjis.h"
#include "core/base/text/strf.h"
#include "core/device/config_path.h"
#include "core/device/device_messages.h"

namespace rw {

namespace {

// The columns of a record line that hold decimal digits.
constexpr int kRecordDigitColumns[] = {20, 21, 28, 30, 32, 33, 36, 37, 40};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

long file_size(std::FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  return std::ftell(f);
}

// Raw read of line k: 66 bytes ending in CR LF. 0, or -1 after a report.
int read_raw(Context& cx, int k, std::string& raw) {
  CatalogueFile& cfg = cx.device.rom_cfg;
  if (!cfg.is_open()) {
    post(cx, "ROM.CFG is not open", Tone::alert);
    return -1;
  }
  raw.assign(kCfgLineLength, '\0');
  std::FILE* f = cfg.get();
  if (std::fseek(f, static_cast<long>(k) * kCfgLineLength, SEEK_SET) != 0) {
    cfg_report(cx, k, "seek error");
    return -1;
  }
  const std::size_t got = std::fread(raw.data(), 1, raw.size(), f);
  if (got != raw.size()) {
    cfg_report(
        cx, k,
        got == 0 ? "missing (the file ends before it)" : "shorter than 64 characters and CR LF");
    return -1;
  }
  if (raw[64] != '\r' || raw[65] != '\n') {
    cfg_report(cx, k, "not 64 characters and CR LF");
    return -1;
  }
  return 0;
}

// Raw write of line k: the first 64 characters of text, blank-padded, and
// CR LF. Never leaves a gap behind the end of the file.
int write_raw(Context& cx, int k, std::string_view text) {
  CatalogueFile& cfg = cx.device.rom_cfg;
  if (!cfg.is_open() || !cfg.writable()) {
    post(cx, strf("%s is not open for writing", cfg.is_open() ? cfg.path().c_str() : "ROM.CFG"),
         Tone::alert);
    return -1;
  }
  std::FILE* f = cfg.get();
  const long offset = static_cast<long>(k) * kCfgLineLength;
  const long size = file_size(f);
  if (size < 0 || offset > size) {
    cfg_report(cx, k, "cannot be written: the lines before it are missing");
    return -1;
  }
  std::string raw(text.substr(0, kCfgTextLength));
  raw.resize(kCfgTextLength, ' ');
  raw += "\r\n";
  if (std::fseek(f, offset, SEEK_SET) != 0 ||
      std::fwrite(raw.data(), 1, raw.size(), f) != raw.size() || std::fflush(f) != 0) {
    cfg_report(cx, k, "write error");
    return -1;
  }
  return 0;
}

}  // namespace

void cfg_report(Context& cx, int k, std::string_view problem) {
  const CatalogueFile& cfg = cx.device.rom_cfg;
  const std::string path = cfg.is_open() ? cfg.path() : std::string("ROM.CFG");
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
  for (const std::string& path : config_candidates("ROM", "ROM.CFG")) {
    if (std::FILE* f = std::fopen(path.c_str(), "r+b")) {
      cfg.adopt(f, path, true);
      cfg.depth = 1;
      return 0;
    }
    // A catalogue that may only be read still serves the line-mode program,
    // which never writes it; writes are then refused one by one. EPERM is
    // what a file marked immutable answers, whatever the caller's rights.
    if (errno == EACCES || errno == EROFS || errno == EPERM) {
      if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        cfg.adopt(f, path, false);
        cfg.depth = 1;
        return 0;
      }
    }
  }
  config_fatal(cx, sjis("コンフィグファイルがオープン出来ません。\n"),
               sjis("環境変数の指定は間違っていませんか。\n"));
}

void romdef_close(Context& cx) {
  CatalogueFile& cfg = cx.device.rom_cfg;
  if (!cfg.is_open()) return;
  if (--cfg.depth > 0) return;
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
  const long size = file_size(cx.device.rom_cfg.get());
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
