/*
 * Turns a finished JobRecord into one line of JSON and puts such lines at the end of a log.
 * job_log_line joins the text piece by piece, with pass_json for the passes and the json string
 * functions for text, picked by the encoding that text may have. job_log_open_fd holds the rules
 * for what may be opened; the check, the one-off append and the JobLogFile kept open for a run go
 * through it, and their lines go out through job_log_write.
 */
#include "core/job/log/job_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/base/files/link_rule.h"
#include "core/base/text/sjis.h"
#include "core/base/text/strf.h"
#include "core/base/text/utf8_text.h"

namespace rw {
namespace {

// A quoted string, since JSON has no hexadecimal numbers. digits is the least width, filled with
// zeros: 0x1f with 4 digits gives "001f".
std::string hex32(uint32_t v, int digits) {
  return strf("\"%0*lx\"", digits, static_cast<unsigned long>(v));
}

std::string pass_json(const PassOutcome& p) {
  const Figures& f = p.sink;
  std::string s = "{\"pass\":" + json_string(p.pass);
  s += strf(",\"bytes\":%lld", static_cast<long long>(f.bytes));
  // With no bytes counted, low and high name no address, so the keys are left out; a reader of the
  // log must expect them to be missing.
  if (f.bytes > 0) {
    s += strf(",\"sink_first\":%ld,\"sink_last\":%ld", static_cast<long>(f.low),
              static_cast<long>(f.high));
  }
  s += ",\"sum16\":" + hex32(f.sums.sum16(), 4);
  s += ",\"crc32\":" + hex32(f.sums.crc32(), 8);
  // A verify: what it read back from the part where the source had data.
  if (p.part_read) {
    s += ",\"part_read\":{\"bytes\":" + strf("%lld", static_cast<long long>(p.part_read->bytes)) +
         ",\"sum16\":" + hex32(p.part_read->sums.sum16(), 4) +
         ",\"crc32\":" + hex32(p.part_read->sums.crc32(), 8) + "}";
  }
  s += strf(",\"failed\":%lld", static_cast<long long>(p.failed_units));
  if (p.failed_units > 0) s += strf(",\"failed_first\":%ld", static_cast<long>(p.failed_first));
  s += strf(",\"dropped\":%lld", static_cast<long long>(p.dropped));
  s += std::string(",\"completed\":") + (p.completed ? "true" : "false");
  return s + "}";
}

}  // namespace

std::string json_string(const std::string& text) {
  std::string s = "\"";
  std::size_t i = 0;
  while (i < text.size()) {
    const auto u = static_cast<unsigned char>(text[i]);
    if (u >= 0x80) {
      const std::size_t n = utf8_char_length(text, i);
      if (n == 0) {
        s += strf("\\u%04x", u);
        ++i;
        continue;
      }
      const uint32_t c = utf8_code_point(text, i, n);
      // A surrogate pair: U+1F600 less 10000 is F600, whose upper bits (F600 >> 10 = 3D) give d83d
      // and whose low ten bits (200) give de00.
      if (c >= 0x10000) {
        s += strf("\\u%04x\\u%04x", 0xD800 + ((c - 0x10000) >> 10),
                  0xDC00 + ((c - 0x10000) & 0x3FF));
      } else {
        s += strf("\\u%04x", c);
      }
      i += n;
      continue;
    }
    if (u == '"' || u == '\\') {
      s += '\\';
      s += static_cast<char>(u);
    } else if (u < 0x20 || u == 0x7F) {
      s += strf("\\u%04x", u);
    } else {
      s += static_cast<char>(u);
    }
    ++i;
  }
  return s + "\"";
}

std::string json_sjis_string(const std::string& sjis_text) {
  return json_string(sjis_to_utf8(sjis_text));
}

std::string json_message_string(const std::string& text) {
  return is_utf8(text) ? json_string(text) : json_sjis_string(text);
}

std::string job_log_line(const JobRecord& r) {
  std::string s = "{\"time\":" + json_string(r.time);
  s += ",\"run\":" + json_string(r.run);
  s += ",\"version\":" + json_string(r.version);
  s += ",\"host\":" + json_string(r.host);
  s += strf(",\"part\":%d", r.part);
  // The key is missing, not null, for a part without a number: fill_job copies serial in any case,
  // so its value alone proves nothing.
  if (r.has_serial) s += strf(",\"serial\":%lu", static_cast<unsigned long>(r.serial));
  s += ",\"start\":" + json_string(r.start);
  s += ",\"end\":" + json_string(r.end);
  s += ",\"program\":" + json_string(r.program);
  s += ",\"operation\":" + json_string(r.operation);
  s += ",\"exec_mode\":" + json_string(r.exec_mode);
  s += ",\"device\":" + (r.uses_device ? json_sjis_string(r.device) : std::string("null"));
  s += ",\"files\":[";
  for (std::size_t i = 0; i < r.files.size(); ++i) {
    if (i > 0) s += ',';
    s += "{\"role\":" + json_string(r.files[i].role) + ",\"name\":" + json_string(r.files[i].name) +
         ",\"format\":" + json_string(r.files[i].format) + "}";
  }
  s += strf("],\"window\":{\"top\":%ld,\"total\":%ld,\"offset\":%ld}", static_cast<long>(r.top),
            static_cast<long>(r.total), static_cast<long>(r.offset));
  // The mode's letter; the six digits where no letter names them.
  s += ",\"alignment\":" + json_string(r.alignment_mode.empty() ? r.alignment : r.alignment_mode);
  // The lane is the last character of the mode, written as a bare number: G2 with 4 lanes gives
  // "lane":2,"lanes":4. So lanes above 0 needs a mode that is not empty and ends in a digit;
  // back() on an empty string is undefined.
  if (r.lanes > 0) s += strf(",\"lane\":%c,\"lanes\":%d", r.alignment_mode.back(), r.lanes);
  // The file a Write or a Verify reads, and what the program pass put on
  // the part.
  // The file's own figures: its size and sums as the first pass read it.
  const FileFigures* file = nullptr;
  // The first pass with file figures wins. The pointer goes into r.passes, which must not change
  // while it is in use.
  for (const PassOutcome& p : r.passes) {
    if (p.file && file == nullptr) file = &*p.file;
  }
  for (const JobFile& f : r.files) {
    if (f.role != "read" || r.exec_mode == "C") continue;
    s += ",\"image\":{\"name\":" + json_string(f.name) + ",\"format\":" + json_string(f.format);
    if (file != nullptr) {
      s += strf(",\"bytes\":%lld", static_cast<long long>(file->bytes)) +
           ",\"crc32\":" + hex32(file->sums.crc32(), 8) +
           ",\"sum16\":" + hex32(file->sums.sum16(), 4);
    }
    s += "}";
  }
  for (const PassOutcome& p : r.passes) {
    if (p.pass != "program") continue;
    s += ",\"programmed\":{\"bytes\":" + strf("%lld", static_cast<long long>(p.sink.bytes)) +
         ",\"sum16\":" + hex32(p.sink.sums.sum16(), 4) +
         ",\"crc32\":" + hex32(p.sink.sums.crc32(), 8) + "}";
  }
  // The figures of the last pass: the verify pass of a Write compares what
  // was programmed.
  const PassOutcome* last = r.passes.empty() ? nullptr : &r.passes.back();
  // With no pass the count is 0 and the sums are null, so a job that stopped early still has the
  // three keys.
  s += strf(",\"bytes\":%lld", last != nullptr ? static_cast<long long>(last->sink.bytes) : 0LL);
  s += ",\"sum16\":" + (last != nullptr ? hex32(last->sink.sums.sum16(), 4) : std::string("null"));
  s += ",\"crc32\":" + (last != nullptr ? hex32(last->sink.sums.crc32(), 8) : std::string("null"));
  // The verify pass of a Write, a Verify: what the part holds where the
  // image has data.
  if (last != nullptr && last->part_read) {
    s += ",\"part_read\":{\"sum16\":" + hex32(last->part_read->sums.sum16(), 4) +
         ",\"crc32\":" + hex32(last->part_read->sums.crc32(), 8) + "}";
  }
  s += ",\"device_time_s\":" +
       (r.device_time_s >= 0 ? strf("%.3f", r.device_time_s) : std::string("null"));
  s += ",\"passes\":[";
  for (std::size_t i = 0; i < r.passes.size(); ++i) {
    if (i > 0) s += ',';
    s += pass_json(r.passes[i]);
  }
  s += "],\"board_problems\":[";
  for (std::size_t i = 0; i < r.problems.size(); ++i) {
    if (i > 0) s += ',';
    s += "{\"text\":" + json_message_string(r.problems[i].line) +
         ",\"fails\":" + (r.problems[i].fails ? "true" : "false") + "}";
  }
  s += "],\"dry_run\":";
  s += r.dry_run ? "true" : "false";
  s += ",\"result\":";
  // cancelled is asked first because operation_ended sets it together with ok; asked second, a
  // cancelled job would read as OK.
  s += r.cancelled ? "\"CANCELLED\"" : r.ok ? "\"OK\"" : "\"FAILED\"";
  s += ",\"reasons\":[";
  for (std::size_t i = 0; i < r.reasons.size(); ++i) {
    if (i > 0) s += ',';
    s += json_message_string(r.reasons[i]);
  }
  s += "],\"notes\":[";
  for (std::size_t i = 0; i < r.notes.size(); ++i) {
    if (i > 0) s += ',';
    s += json_message_string(r.notes[i]);
  }
  s += "],\"reason\":" + (r.reasons.empty() ? std::string("null") : json_string(r.reasons.front()));
  return s + strf(",\"status\":%d}", r.status);
}

int job_log_open_fd(const std::string& path, std::string& error) {
  if (path == "-") {
    // A copy of standard error at 3 or above, so that the caller can close what it gets without
    // closing standard error itself.
    const int fd = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (fd < 0) error = std::strerror(errno);
    return fd;
  }
  int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (!may_follow_link(path, st)) {
      error = "a link in a shared directory that another user owns; not followed";
      return -1;
    }
  } else {
    // A link that appears between the lstat and the open now makes the open fail with ELOOP
    // instead of being followed.
    flags |= O_NOFOLLOW;
  }
  // Not blocking: a FIFO without a reader fails at once (ENXIO) instead of
  // holding the program.
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    const int e = errno;
    if (e == ENXIO) {
      error = "not a regular file";
    } else if (e == ELOOP) {
      error = "a symbolic link put in its place; not followed";
    } else {
      error = std::strerror(e);
    }
    return -1;
  }
  // Asks the opened descriptor, not the path, so the answer is about the file that will be
  // written. A FIFO that has a reader gets past the open and is turned away here. O_NONBLOCK
  // served the open alone and is taken off again below.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = "not a regular file";
    return -1;
  }
  ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
  return fd;
}

bool job_log_write(int fd, const std::string& line, std::string& error) {
  // One write per record: a reader never sees half of one.
  const std::string text = line + "\n";
  const ssize_t n = ::write(fd, text.data(), text.size());
  // fsync may change errno, so the write's own error is set aside first.
  const int saved = errno;
  // Standard error (a terminal, a pipe) takes no sync.
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
  // The write is judged before the sync. A short write counts as a failure, and the part that got
  // out stays in the log without its line end.
  if (n != static_cast<ssize_t>(text.size())) {
    error = n < 0 ? std::strerror(saved) : "short write";
    return false;
  }
  if (!synced) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

JobLogFile::~JobLogFile() {
  if (fd_ >= 0) ::close(fd_);
}

// The new file must be open and accepted before the old one is closed: on failure log keeps its
// descriptor and path and can still be appended to.
bool job_log_open(const std::string& path, JobLogFile& log, std::string& error) {
  const int fd = job_log_open_fd(path, error);
  if (fd < 0) return false;
  // The write bits of owner, group and others are tested together: mode 0444 is refused, 0644
  // passes. The open alone would not tell, since root may open a file without write bits.
  struct stat st {};
  // Kept from writing even where the user (root) could override it.
  if (path != "-" && ::fstat(fd, &st) == 0 && (st.st_mode & 0222) == 0) {
    ::close(fd);
    error = "the file is read-only";
    return false;
  }
  if (log.fd_ >= 0) ::close(log.fd_);
  log.fd_ = fd;
  log.path_ = path;
  return true;
}

bool JobLogFile::append(const std::string& line, std::string& error) {
  if (fd_ < 0) {
    error = "the log is not open";
    return false;
  }
  return job_log_write(fd_, line, error);
}

bool job_log_check(const std::string& path, std::string& error) {
  const int fd = job_log_open_fd(path, error);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool job_log_append(const std::string& path, const std::string& line, std::string& error) {
  const int fd = job_log_open_fd(path, error);
  if (fd < 0) return false;
  const bool ok = job_log_write(fd, line, error);
  ::close(fd);
  return ok;
}

}  // namespace rw
