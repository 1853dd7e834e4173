// The media as data: one row per medium (its name, reader, writer, address
// limits, file kind, Intel hex variant), and for each program the read,
// write and verify codes that stand for them. The bindings, the file opening
// and the panel names read these rows; a new medium is one row here (plus
// its reader or writer).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/base/state/media_state.h"
#include "core/base/text/labels.h"
#include "core/transfer/media/media_codes.h"

namespace rw {

// Address limits that depend on the job rather than on the medium.
inline constexpr int32_t kLimitMemory = -1;  // the buffer's last byte (mem_size - 1)
inline constexpr int32_t kLimitDevice = -2;  // the current device's last byte

struct MediumInfo {
  Medium medium;
  const char* name;              // as the job log names it; the screens take medium_name
  Label label = Label::count_;   // a name with Japanese words: its row of the text table
  MediaReader reader = nullptr;  // nullptr: no source
  MediaWriter writer = nullptr;  // nullptr: no sink
  int32_t read_limit = 0;        // maxad1b once bound as the source
  int32_t write_limit = 0;       // Maxad1b_wt once bound as the sink
  int16_t ihex_ext_type = -1;    // the Intel hex writer's variant; -1: none
  bool file = false;             // a file is opened for it
  bool text = false;             // ... in text mode
  bool device = false;           // the binding selects the device's programming routine
};

// The row of medium m (Medium::none included: a row with nothing set).
const MediumInfo& medium_info(Medium m);

// The name of medium m as the menus and panels show it (UTF-8; sjis() for the
// screen): its label in lang, or its name.
std::string_view medium_name(Medium m, Lang lang);

// Each program's codes in order: the code of element i is
// first_medium_code + i (program_rules.h).
std::span<const Medium> read_codes();
std::span<const Medium> write_codes();
std::span<const Medium> verify_codes();

}  // namespace rw
