// One medium as data: a file format (one of the Intel hex variants), the
// buffer, the device or a sink that only compares or shows. Each format's
// header (formats/*.h) defines its row beside its functions and its state;
// the registry (media_table.h) lists the rows, and the codes, menus, panels,
// bindings, span dispatch, batch names and --help are made from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/base/state/job_params.h"
#include "core/base/state/media_state.h"
#include "core/base/text/labels.h"
#include "core/transfer/media/media_codes.h"
#include "core/transfer/media/span_media.h"

namespace rw {

// Address limits that depend on the job rather than on the medium.
inline constexpr int32_t kLimitMemory = -1;  // the buffer's last byte (mem_size - 1)
inline constexpr int32_t kLimitDevice = -2;  // the current device's last byte
// The highest address of a file medium without a narrower one.
inline constexpr int32_t kFileLimit = 0x3FFFFFFF;

// How well the first bytes of a file fit the format: 0 not at all; the
// format with the highest fit is the file's (binary fits anything with 1).
using Sniff = int (*)(std::string_view head);

// Where a file's first mark stands: past the blanks and line ends before it.
inline std::size_t first_mark(std::string_view head) {
  std::size_t i = 0;
  while (i < head.size() &&
         (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n'))
    ++i;
  return i;
}

// A file name's extension (upper case) and the records batch mode writes
// into a write file named so.
struct FileExtension {
  std::string_view name;
  FileRecords records = FileRecords::medium;
};

struct MediumInfo {
  Medium medium;
  const char* name;              // as the job log names it; the screens take medium_name
  Label label = Label::count_;   // a name with Japanese words: its row of the text table
  const char* words = "";        // --help and batch mode's notes ("Intel hex with segment records")
  const char* option = nullptr;  // the name of --format (batch mode); null: none
  std::span<const FileExtension> extensions{};  // a write file's name guesses it
  Sniff sniff = nullptr;                        // null: never guessed for a read file
  MediaReader reader = nullptr;                 // nullptr: no source
  MediaWriter writer = nullptr;                 // nullptr: no sink
  SpanReader span_reader = nullptr;             // the run's bytes past the rings (span_media.h)
  SpanWriter span_writer = nullptr;
  int32_t read_limit = 0;   // maxad1b once bound as the source
  int32_t write_limit = 0;  // Maxad1b_wt once bound as the sink
  // A narrower Maxad1b_wt for the records batch mode chose (srec_records_limit); null: none.
  int32_t (*records_limit)(FileRecords records) = nullptr;
  int16_t ihex_ext_type = -1;  // the Intel hex writer's variant; -1: none
  bool file = false;           // a file is opened for it
  bool text = false;           // ... in text mode
  bool device = false;         // the binding selects the device's programming routine
  bool verifier = false;       // a verify medium (-I, the verify menus)
  int menu_blanks = 1;         // blanks after the name in line mode's menus
};

}  // namespace rw
