#include "core/job/job_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/base/text/strf.h"

namespace rw {
namespace {

std::string hex32(uint32_t v, int digits) {
  return strf("\"%0*lx\"", digits, static_cast<unsigned long>(v));
}

std::string pass_json(const PassOutcome& p) {
  const Figures& f = p.sink;
  std::string s = "{\"pass\":" + json_string(p.pass);
  s += strf(",\"bytes\":%lld", static_cast<long long>(f.bytes));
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

// The length of the well-formed UTF-8 sequence at text[i] (a byte from 80h
// on); 0 where none starts there (a stray continuation byte, an overlong
// form, a surrogate, beyond U+10FFFF, cut short).
std::size_t utf8_length(const std::string& text, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char b = at(0);
  std::size_t n = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + n > text.size()) return 0;
  if (at(1) < low || at(1) > high) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (at(k) < 0x80 || at(k) > 0xBF) return 0;
  return n;
}

}  // namespace

std::string json_string(const std::string& text) {
  std::string s = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) {
      // A whole UTF-8 sequence passes as it is; any other byte (a Shift
      // JIS file name) becomes U+FFFD, so that the record stays UTF-8.
      const std::size_t n = utf8_length(text, i);
      if (n == 0) {
        s += "\\ufffd";
        ++i;
      } else {
        s.append(text, i, n);
        i += n;
      }
      continue;
    }
    if (c == '"' || c == '\\') {
      s += '\\';
      s += c;
    } else if (u < 0x20) {
      s += strf("\\u%04x", u);
    } else {
      s += c;
    }
    ++i;
  }
  return s + "\"";
}

std::string job_log_line(const JobRecord& r) {
  std::string s = "{\"time\":" + json_string(r.time);
  s += ",\"run\":" + json_string(r.run);
  s += ",\"version\":" + json_string(r.version);
  s += ",\"host\":" + json_string(r.host);
  s += strf(",\"part\":%d", r.part);
  if (r.has_serial) s += strf(",\"serial\":%lu", static_cast<unsigned long>(r.serial));
  s += ",\"start\":" + json_string(r.start);
  s += ",\"end\":" + json_string(r.end);
  s += ",\"program\":" + json_string(r.program);
  s += ",\"operation\":" + json_string(r.operation);
  s += ",\"exec_mode\":" + json_string(r.exec_mode);
  s += ",\"device\":" + (r.uses_device ? json_string(r.device) : std::string("null"));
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
  if (r.lanes > 0) s += strf(",\"lane\":%c,\"lanes\":%d", r.alignment_mode.back(), r.lanes);
  // The file a Write or a Verify reads, and what the program pass put on
  // the part.
  for (const JobFile& f : r.files) {
    if (f.role != "read" || r.exec_mode == "C") continue;
    s += ",\"image\":{\"name\":" + json_string(f.name) + ",\"format\":" + json_string(f.format) +
         "}";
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
    s += "{\"text\":" + json_string(r.problems[i].line) +
         ",\"fails\":" + (r.problems[i].fails ? "true" : "false") + "}";
  }
  s += "],\"dry_run\":";
  s += r.dry_run ? "true" : "false";
  s += ",\"result\":";
  s += r.cancelled ? "\"CANCELLED\"" : r.ok ? "\"OK\"" : "\"FAILED\"";
  s += ",\"reasons\":[";
  for (std::size_t i = 0; i < r.reasons.size(); ++i) {
    if (i > 0) s += ',';
    s += json_string(r.reasons[i]);
  }
  s += "],\"notes\":[";
  for (std::size_t i = 0; i < r.notes.size(); ++i) {
    if (i > 0) s += ',';
    s += json_string(r.notes[i]);
  }
  s += "],\"reason\":" + (r.reasons.empty() ? std::string("null") : json_string(r.reasons.front()));
  return s + strf(",\"status\":%d}", r.status);
}

JobLogFile::~JobLogFile() {
  if (owned_ && fd_ >= 0) ::close(fd_);
}

bool job_log_open(const std::string& path, JobLogFile& log, std::string& error) {
  if (path == "-") {
    log.fd_ = STDERR_FILENO;
    log.owned_ = false;
    log.path_ = path;
    return true;
  }
  // Not blocking: a FIFO without a reader would hold the open.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat st {};
  const char* refused = nullptr;
  if (::fstat(fd, &st) != 0) {
    refused = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    refused = "not a regular file";
  } else if ((st.st_mode & 0222) == 0) {
    // Kept from writing even where the user could override it.
    refused = "the file is read-only";
  } else if (::fcntl(fd, F_SETFL, O_APPEND) != 0) {
    refused = std::strerror(errno);
  }
  if (refused != nullptr) {
    error = refused;
    ::close(fd);
    return false;
  }
  if (log.owned_ && log.fd_ >= 0) ::close(log.fd_);
  log.fd_ = fd;
  log.owned_ = true;
  log.path_ = path;
  return true;
}

bool JobLogFile::append(const std::string& line, std::string& error) {
  if (fd_ < 0) {
    error = "the log is not open";
    return false;
  }
  // One write per record: a reader never sees half of one.
  const std::string text = line + "\n";
  const ssize_t n = ::write(fd_, text.data(), text.size());
  const int saved = errno;
  // Standard error may be a terminal or a pipe, which take no sync.
  const bool synced = ::fsync(fd_) == 0 || errno == EINVAL || errno == EROFS;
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

}  // namespace rw
