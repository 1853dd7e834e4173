// A file that grows past the process's file size limit (ulimit -f) raises
// SIGXFSZ, which would end the program at once: no message, no Result line,
// a temporary file left behind. Ignored, the write fails with EFBIG instead
// and takes the path of every other write error.
#pragma once

namespace rw {

void ignore_file_size_signal();

}  // namespace rw
