// The installed source and sink callbacks and the state the media keep
// between operations (open files, format states).
#pragma once

namespace rw {

struct MediaState {};

}  // namespace rw
