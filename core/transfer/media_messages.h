// The failure path the file writers share.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "core/base/services/message.h"
#include "core/base/state/context.h"
#include "core/transfer/transfer_state.h"

namespace rw {

// After a message about a file: its name and the system's reason, as a
// detail line ("name: reason").
inline void note_file_reason(Context& cx, std::string_view name, int error_number) {
  std::string text(name.empty() ? std::string_view("(no file name)") : name);
  text += ": ";
  text += error_number != 0 ? std::strerror(error_number) : "failed";
  cx.fe->fe_note(text, Tone::alert);
}
inline void note_file_reason(Context& cx, const MediaFile& f) {
  note_file_reason(cx, f.path(), f.error_number());
}

// After a read or checksum error of a record: the file's name and the line
// that holds the record ("name: line n"), with the system's reason when the
// stream itself failed.
inline void note_file_line(Context& cx, const MediaFile& f) {
  std::string text = f.path() + ": line " + std::to_string(f.line_of_last_byte());
  if (f.error_number() != 0) text += std::string(": ") + std::strerror(f.error_number());
  cx.fe->fe_note(text, Tone::alert);
}

// A file writer that could not write: "File write error" (once a run,
// however many calls find the file failed), the run ends through its final
// call (end of data), and the `left` units of the current call that were
// not taken are dropped. Returns -1.
inline int16_t file_write_failure(Context& cx, TransferState& ts, int16_t left = 0) {
  ts.end_of_data = true;
  if (!ts.write_failure_noted) {
    ts.write_failure_noted = true;
    post(cx, "File write error", Tone::alert);
    note_file_reason(cx, cx.media.write_file);
  }
  for (int16_t i = 0; i < left; ++i) ts.take();
  return -1;
}

}  // namespace rw
