// Opening and closing the job's read and write files (the file media).
#pragma once

namespace rw {

struct Context;

// Opens the read file of the job's read medium (read_name) when that medium
// is a file medium; other media succeed at once. -1 after "Read file open
// error" (job_error set to -1).
int open_read_file(Context& cx);
// The same for the write file (write_name), created or overwritten.
int open_write_file(Context& cx);
// Closes the job's files that are open (called by close_job).
void close_job_files(Context& cx);

}  // namespace rw
