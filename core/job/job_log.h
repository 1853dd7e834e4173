// The job log (--log=FILE): one JSON object per line for every operation,
// appended and flushed when the operation ends, so that a production line
// keeps a record of every part.
#pragma once

#include <string>

#include "core/job/job_record.h"

namespace rw {

// The record as one line of JSON (without the line end).
std::string job_log_line(const JobRecord& record);

// A JSON string literal of text (quotes, backslashes and control characters
// escaped; UTF-8 sequences pass as they are, any other byte from 80h on
// becomes U+FFFD), always valid UTF-8.
std::string json_string(const std::string& text);

// The log file of a run: opened once before the first part is powered and
// kept open until the run ends. "-" is standard error.
class JobLogFile {
 public:
  JobLogFile() = default;
  JobLogFile(const JobLogFile&) = delete;
  JobLogFile& operator=(const JobLogFile&) = delete;
  ~JobLogFile();

  bool is_open() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

  // Appends the line and a line end and flushes it to the disk. False (with
  // the system's reason in error) when that did not work.
  bool append(const std::string& line, std::string& error);

 private:
  friend bool job_log_open(const std::string& path, JobLogFile& log, std::string& error);
  int fd_ = -1;
  bool owned_ = false;  // closed at the end (standard error is not)
  std::string path_;
};

// Opens path for appending (created when missing) into log. Only a regular
// file that may be written takes the log: a directory, a FIFO, a device or
// a read-only file is refused, with the reason in error.
bool job_log_open(const std::string& path, JobLogFile& log, std::string& error);

}  // namespace rw
