#include "core/transfer/job_files.h"

#include "core/transfer/file_lookup.h"
#include "core/transfer/media_codes.h"
#include "core/transfer/media_messages.h"

namespace rw {

namespace {

int open_failure(Context& cx, const char* text) {
  post(cx, text, Tone::alert);
  cx.fe->fe_show();
  cx.job.job_error = -1;
  return -1;
}

}  // namespace

int open_read_file(Context& cx) {
  Medium m = read_medium(cx, cx.job.read_fmt);
  if (!is_file_medium(m)) return 0;
  std::string path = find_file_for_read(cx.job.read_name);
  if (path.empty() || !cx.media.read_file.open_read(path, is_text_medium(m))) {
    return open_failure(cx, "Read file open error");
  }
  return 0;
}

int open_write_file(Context& cx) {
  Medium m = write_medium(cx, cx.job.write_fmt);
  if (!is_file_medium(m)) return 0;
  std::string path = find_file_for_write(cx.job.write_name);
  if (path.empty() || !cx.media.write_file.open_write(path, is_text_medium(m))) {
    return open_failure(cx, "Write file open error");
  }
  return 0;
}

void close_job_files(Context& cx) {
  cx.media.read_file.close();
  // Bytes still buffered (a run stopped before its final call) go out now.
  // A failure already reported by the writer is not reported again.
  bool unreported = cx.media.write_file.is_open() && !cx.media.write_file.failed();
  if (!cx.media.write_file.close() && unreported) {
    post(cx, "File write error", Tone::alert);
  }
}

}  // namespace rw
