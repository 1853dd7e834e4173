#include "core/transfer/job_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/base/services/board_port.h"
#include "core/base/state/exit_status.h"
#include "core/base/text/utf8_text.h"
#include "core/transfer/file_lookup.h"
#include "core/transfer/media/media_codes.h"
#include "core/transfer/media_messages.h"

namespace rw {

namespace {

// The message, then the file's name and the system's reason as a detail.
int open_failure(Context& cx, const char* text, const std::string& name, int error_number) {
  post(cx, text, Tone::alert);
  note_file_reason(cx, name, error_number);
  cx.fe->fe_show();
  cx.job.job_error = -1;
  // A job that could not start failed: a script must not read "nothing failed".
  record_failure(cx,
                 std::string_view(text).starts_with("Write") ? Cause::write_file_not_opened
                                                             : Cause::read_file_not_opened,
                 text);
  return -1;
}

// The write file would be the open read file itself (another name for it, a
// link): opening it for writing would empty the file before it is read.
bool is_the_read_file(const Context& cx, const std::string& path) {
  const MediaFile& in = cx.media.read_file;
  if (!in.is_open()) return false;
  std::error_code ec;
  return std::filesystem::equivalent(in.path(), path, ec) && !ec;
}

// One file named two ways: the same device and inode when both exist (other
// spellings, links); else the same path once the links in it are resolved
// (a file not made yet, or a link to one).
bool same_file(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec)) {
    return std::filesystem::equivalent(a, b, ec) && !ec;
  }
  const auto ca = std::filesystem::weakly_canonical(std::filesystem::absolute(a, ec), ec);
  if (ec) return false;
  const auto cb = std::filesystem::weakly_canonical(std::filesystem::absolute(b, ec), ec);
  return !ec && ca == cb;
}

// What the program keeps in the file at path, when it is one of its own
// files: a job's output written there would destroy it. Empty otherwise.
std::string own_file(const Context& cx, const std::string& path) {
  if (same_file(path, cx.device.rom_cfg.path())) return "the catalogue ROM.CFG";
  if (same_file(path, cx.device.vc_path)) return "the voltage table VC.CFG";
  if (cx.port != nullptr && same_file(path, cx.port->part_file())) {
    return "the image file of the simulated part";
  }
  return {};
}

int write_file_refused(Context& cx, const std::string& note) {
  post(cx, "Write file open error", Tone::alert);
  cx.fe->fe_note(note, Tone::alert);
  cx.fe->fe_show();
  cx.job.job_error = -1;
  record_failure(cx, Cause::write_file_not_opened, "Write file open error: " + note);
  return -1;
}

}  // namespace

int open_read_file(Context& cx) {
  Medium m = read_medium(cx, cx.job.read_fmt);
  if (!is_file_medium(m)) return 0;
  std::string path = find_file_for_read(cx.job.read_name);
  if (path.empty()) {
    return open_failure(cx, "Read file open error", cx.job.read_name,
                        cx.job.read_name.empty() ? 0 : ENOENT);
  }
  if (!cx.media.read_file.open_read(path, is_text_medium(m))) {
    return open_failure(cx, "Read file open error", path, cx.media.read_file.error_number());
  }
  // The image of a Write or a Verify is named in the job log with its own
  // figures; a Copy's source is not.
  if (cx.job.exec_mode != "C") cx.media.read_file.count_figures();
  return 0;
}

namespace {

// Said once for each file the program replaces: the leftovers it removed.
void note_stale_removed(Context& cx, const std::string& target,
                        const std::vector<std::string>& removed) {
  if (removed.empty()) return;
  std::string text = target + ": removed what runs that ended unfinished left beside it:";
  for (const std::string& name : removed) text += " " + visible_name(name);
  cx.fe->fe_note(text, Tone::normal);
  cx.outcome.note(text);
}

}  // namespace

int open_write_file(Context& cx) {
  Medium m = write_medium(cx, cx.job.write_fmt);
  if (!is_file_medium(m)) return 0;
  std::string path = find_file_for_write(cx.job.write_name);
  if (path.empty()) {
    return open_failure(cx, "Write file open error", cx.job.write_name, 0);
  }
  if (is_the_read_file(cx, path)) {
    return write_file_refused(cx, path + ": the write file is the read file; it was left as it is");
  }
  if (const std::string own = own_file(cx, path); !own.empty()) {
    return write_file_refused(cx, path + ": the write file is " + own + "; it was left as it is");
  }
  const bool opened = cx.media.write_file.open_write(path, is_text_medium(m), cx.write_seam);
  note_stale_removed(cx, path, cx.media.write_file.stale_removed());
  if (!opened) {
    return open_failure(cx, "Write file open error", path, cx.media.write_file.error_number());
  }
  return 0;
}

void close_job_files(Context& cx) {
  cx.media.read_file.close();
  // Bytes still buffered (a run stopped before its final call) go out now.
  // A failure already reported by the writer is not reported again.
  MediaFile& out = cx.media.write_file;
  bool unreported = out.is_open() && !out.failed();
  if (!out.close() && unreported) {
    post(cx, "File write error", Tone::alert);
    note_file_reason(cx, out);
    // The run itself ended well; its file did not.
    record_failure(cx, Cause::write_file_failed,
                   std::string("the write file could not be written: ") +
                       std::strerror(out.error_number() != 0 ? out.error_number() : EIO));
  }
  if (!out.partial_path().empty() && out.partial_whole()) {
    // A write file with other names is filled in place; that copy failed.
    cx.fe->fe_note(
        out.target_torn()
            ? out.path() +
                  " is incomplete: filling it in place (it has other names) "
                  "failed; the new version is whole in " +
                  out.partial_path()
            : out.path() + " was left as it was; the new version is whole in " + out.partial_path(),
        Tone::alert);
  } else if (!out.partial_path().empty()) {
    cx.fe->fe_note(
        out.path() + " was left as it was; what the stopped run wrote is in " + out.partial_path(),
        Tone::alert);
  } else if (out.partial_error() != 0) {
    cx.fe->fe_note(
        out.path() + " was left as it was; what the stopped run wrote could not be kept as " +
            out.path() + MediaFile::kPartialSuffix + ": " + std::strerror(out.partial_error()),
        Tone::alert);
  }
}

}  // namespace rw
