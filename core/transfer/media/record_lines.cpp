#include "core/transfer/media/record_lines.h"

#include <cstdio>
#include <string>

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

// The line that began with c (its first non-blank character): read to its
// end, counted and, while few were, named.
void pass_not_record(Context& cx, MediaFile& f, int c, char mark) {
  TransferReport& rep = cx.media.report;
  const bool named = rep.not_records < kNotRecordsNamed;
  const int64_t line = named ? f.line_of_last_byte() : 0;
  std::string shown;
  for (; c >= 0 && c != '\n'; c = f.get()) {
    if (shown.size() < kShownChars) shown += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
  }
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  ++rep.not_records;
  if (!named) return;
  cx.fe->fe_note(strf("%s: line %lld is not a record (it does not begin with \"%c\"): \"%s%s\"",
                      f.path().c_str(), static_cast<long long>(line), mark, shown.c_str(),
                      shown.size() >= kShownChars ? "..." : ""),
                 Tone::alert);
}

// The number of the last line of the file that holds anything but blanks;
// 0 when none does or the file cannot be read.
int64_t last_text_line(const MediaFile& f) {
  std::FILE* in = std::fopen(f.path().c_str(), "rb");
  if (in == nullptr) return 0;
  int64_t line = 1;
  int64_t last = 0;
  for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) {
    if (c == 0x1A && f.text()) break;  // the end of a text file
    if (c == '\n') {
      ++line;
    } else if (!blank(c)) {
      last = line;
    }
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
    const int c = f.get();
    if (c < 0 || c == mark) return c;
    if (c == '\n') {
      line_start = true;
    } else if (line_start && !blank(c) && !byte_order_mark(f, c)) {
      pass_not_record(cx, f, c, mark);  // to the end of its line
    }
  }
}

void note_missing_end_record(Context& cx, const MediaFile& f, std::string_view missing,
                             std::string_view example) {
  const int64_t line = last_text_line(f);
  std::string text = f.path() + ": the end record is missing";
  text += line > 0 ? strf(" after line %lld", static_cast<long long>(line))
                   : std::string(" (the file holds no record)");
  text += ": the file ends without ";
  text += missing;
  text += "; add ";
  text += example;
  text += " as its last line";
  cx.fe->fe_note(text, Tone::alert);
}

}  // namespace rw
