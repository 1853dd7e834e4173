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
// escaped; bytes from 80h on pass as they are).
std::string json_string(const std::string& text);

// Appends the line and a line end to the file and flushes it to the disk.
// False (with the system's reason in error) when that did not work.
bool job_log_append(const std::string& path, const std::string& line, std::string& error);

}  // namespace rw
