#include "core/transfer/media/record_lines.h"

#include <cstdio>
#include <string>

#include "core/base/services/interrupt.h"
#include "core/base/state/context.h"
#include "core/base/state/media_file.h"
#include "core/base/text/strf.h"

namespace rw {

namespace {

// Between records these say nothing: blanks, line ends (a CR too where the
// file is read without the text-mode rules) and the DOS end marker 1Ah.
bool blank(int c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == 0x1A;
}

// The UTF-8 byte order mark that some editors put before the first line.
bool byte_order_mark(const MediaFile& f, int c) {
  const int64_t at = f.offset();  // just after c
  return (at == 1 && c == 0xEF) || (at == 2 && c == 0xBB) || (at == 3 && c == 0xBF);
}

constexpr std::size_t kShownChars = 24;  // of a line that is no record

// Looked at once per buffer of the file: the next get() refills it.
bool stop_before_refill(const Context& cx, const MediaFile& f) {
  return f.buffered() == 0 && interrupted(cx);
}

bool stop_asked(const void* cx) { return interrupted(*static_cast<const Context*>(cx)); }

// The line that began with c (its first non-blank character): read to its
// end, counted and, while few were, named. False when a request to stop
// came first.
bool pass_not_record(Context& cx, MediaFile& f, int c, char mark) {
  TransferReport& rep = cx.media.report;
  const bool named = rep.not_records < kNotRecordsNamed;
  const int64_t line = named ? line_of_last_byte(cx, f) : 0;
  if (line < 0) return false;
  std::string shown;
  while (c >= 0 && c != '\n') {
    if (shown.size() < kShownChars) shown += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    if (stop_before_refill(cx, f)) return false;
    c = f.get();
  }
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  ++rep.not_records;
  if (!named) return true;
  cx.fe->fe_note(strf("%s: line %lld is not a record (it does not begin with \"%c\"): \"%s%s\"",
                      f.path().c_str(), static_cast<long long>(line), mark, shown.c_str(),
                      shown.size() >= kShownChars ? "..." : ""),
                 Tone::alert);
  return true;
}

// The number of the last line of the file that holds anything but blanks;
// 0 when none does or the file cannot be read, -1 when a request to stop
// cut the pass short.
int64_t last_text_line(const Context& cx, const MediaFile& f) {
  std::FILE* in = std::fopen(f.path().c_str(), "rb");
  if (in == nullptr) return 0;
  int64_t line = 1;
  int64_t last = 0;
  unsigned char chunk[1 << 14];
  for (;;) {
    if (interrupted(cx)) {
      last = -1;
      break;
    }
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, in);
    if (got == 0) break;
    std::size_t i = 0;
    for (; i < got; ++i) {
      const int c = chunk[i];
      if (c == 0x1A && f.text()) break;  // the end of a text file
      if (c == '\n') {
        ++line;
      } else if (!blank(c)) {
        last = line;
      }
    }
    if (i < got) break;
  }
  std::fclose(in);
  return last;
}

}  // namespace

int next_record_mark(Context& cx, MediaFile& f, char mark) {
  // A reader call begins after the record before it, on that record's line,
  // except the first one of the file.
  bool line_start = f.offset() == 0;
  for (;;) {
    if (stop_before_refill(cx, f)) return kStopRequested;
    const int c = f.get();
    if (c < 0 || c == mark) return c;
    if (c == '\n') {
      line_start = true;
    } else if (line_start && !blank(c) && !byte_order_mark(f, c)) {
      // To the end of its line; a request to stop may come first.
      if (!pass_not_record(cx, f, c, mark)) return kStopRequested;
    }
  }
}

int64_t line_of_last_byte(Context& cx, const MediaFile& f) {
  return f.line_of_last_byte(stop_asked, &cx);
}

void note_unknown_record(Context& cx, const MediaFile& f, std::string_view type) {
  TransferReport& rep = cx.media.report;
  ++rep.unknown_records;
  if (rep.unknown_records > kNotRecordsNamed) return;
  const int64_t line = line_of_last_byte(cx, f);
  if (line < 0) return;
  cx.fe->fe_note(strf("%s: line %lld is a record of type %.*s, which this format does not "
                      "define: skipped",
                      f.path().c_str(), static_cast<long long>(line), static_cast<int>(type.size()),
                      type.data()),
                 Tone::alert);
}

void note_count_record(Context& cx, const MediaFile& f) {
  const int64_t line = line_of_last_byte(cx, f);
  if (line < 0) return;
  cx.fe->fe_note(strf("%s: line %lld is an S6 record count: skipped, no data lost",
                      f.path().c_str(), static_cast<long long>(line)),
                 Tone::normal);
}

void note_missing_end_record(Context& cx, const MediaFile& f, std::string_view missing,
                             std::string_view example) {
  const int64_t line = last_text_line(cx, f);
  std::string text = f.path() + ": the end record is missing";
  if (line > 0) {
    text += strf(" after line %lld", static_cast<long long>(line));
  } else if (line == 0) {
    text += " (the file holds no record)";
  }
  text += ": the file ends without ";
  text += missing;
  text += "; add ";
  text += example;
  text += " as its last line";
  cx.fe->fe_note(text, Tone::alert);
}

}  // namespace rw
