// The job log (--log=FILE): one JSON object per line for every operation,
// appended and flushed when the operation ends, so that a production line
// keeps a record of every part. Every line is valid UTF-8 JSON.
#pragma once

#include <string>

#include "core/job/log/job_record.h"

namespace rw {

// The record as one line of JSON (without the line end).
std::string job_log_line(const JobRecord& record);

// A JSON string literal of UTF-8 text, in ASCII alone: quotes and
// backslashes escaped, control characters and every character from U+0080
// on written as \uXXXX (a pair beyond U+FFFF), and a byte that starts no
// UTF-8 character as the character of the same number (\u00XX, as Latin-1
// reads it). So the literal is valid UTF-8 JSON whatever the bytes (a file
// name of another encoding), and passes any console's conversion unchanged.
std::string json_string(const std::string& text);

// The same for a name from the catalogue (a device), which is Shift-JIS:
// converted to UTF-8 first.
std::string json_sjis_string(const std::string& sjis_text);

// The same for a message: the system's Shift-JIS text that may quote a file
// name in UTF-8. Text that is well-formed UTF-8 (any English message) is
// taken as it is; other text is read as Shift-JIS.
std::string json_message_string(const std::string& text);

// Opens the job log for appending, by the rules of the write files: a
// symbolic link is followed only when it does not lie in a shared (sticky)
// directory or its owner is the user or the directory's owner, never
// otherwise (O_NOFOLLOW); what it opens must be a regular file (a FIFO, a
// device or a directory is refused at once, never waited for). "-" is
// standard error. Returns a descriptor of its own (the caller closes it),
// or -1 with the reason in error.
int job_log_open_fd(const std::string& path, std::string& error);

// Appends the line and a line end to the open log in one write and flushes
// it to the disk. False (with the system's reason in error) when that did
// not work.
bool job_log_write(int fd, const std::string& line, std::string& error);

// Whether the log can be opened by those rules (it is made when it does not
// exist yet): asked before the first operation, so that a log the program
// may not use stops the run before anything is done.
bool job_log_check(const std::string& path, std::string& error);

// job_log_open_fd, job_log_write and close.
bool job_log_append(const std::string& path, const std::string& line, std::string& error);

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
  std::string path_;
};

// Opens path as the run's log by the rules of job_log_open_fd; a file that
// no one may write (even where root could) is refused too. The reason in
// error.
bool job_log_open(const std::string& path, JobLogFile& log, std::string& error);

}  // namespace rw
