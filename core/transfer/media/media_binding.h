// Binding a medium code to the job: installs the reader or writer of the
// medium and sets the source or sink limit. Codes follow each program's own
// numbering (romwriter counts from 0, romwriter_tty from 1).
#pragma once

#include <cstdint>

namespace rw {

struct Context;

// Each returns 0, or -1 after reporting an unknown code ("Read file format
// input error", "Write file format input error") with job_error set to -1.
int bind_read_medium(Context& cx, int16_t code);
int bind_write_medium(Context& cx, int16_t code);
int bind_verify_medium(Context& cx, int16_t code);

}  // namespace rw
