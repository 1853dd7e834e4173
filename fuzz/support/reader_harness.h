// Runs one transfer from a fuzzed file through a file reader into a chosen
// sink. The first two input bytes pick the alignment, the window, the sink
// and its limit; the rest is the file. Whatever the file holds, the run ends
// with 0 or -1, never with the engine's internal check ("gibs error", which
// correct readers cannot cause), and the sink only ever sees whole blocks at
// addresses inside its limit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/base/services/program_exit.h"
#include "core/base/state/context.h"
#include "core/job/alignment.h"
#include "core/transfer/buffer_memory.h"
#include "core/transfer/job_files.h"
#include "core/transfer/media/media_binding.h"
#include "core/transfer/transfer.h"
#include "core/transfer/transfer_state.h"
#include "support/fixtures.h"
#include "support/fuzz_check.h"
#include "support/message_front_end.h"
#include "support/workspace.h"

namespace rw::fuzz {

// romwriter medium codes.
inline constexpr int16_t kBinary = 0, kSformat = 1, kMemory = 2, kIhex = 3, kIhexSeg = 4,
                         kIhex32 = 5;

inline int16_t check_wt(Context& cx, int16_t n) {
  TransferState& ts = run_state(cx);
  FUZZ_CHECK(n >= 0 && n <= ts.sink_count);
  if (n > 0) {
    FUZZ_CHECK(ts.wt_adrs >= 0);
    FUZZ_CHECK(int64_t{ts.wt_adrs} + n - 1 <= cx.job.Maxad1b_wt);
  }
  if (!ts.final_call) FUZZ_CHECK(n <= ts.block_size);
  for (int16_t i = 0; i < n; ++i) {
    const int16_t u = ts.take();
    FUZZ_CHECK(u >= -1 && u <= 255);
  }
  return 0;
}

inline void run_reader(int16_t read_code, const uint8_t* data, size_t size) {
  Workspace& ws = Workspace::get();
  const uint8_t sel = size > 0 ? data[0] : 0;
  const uint8_t win = size > 1 ? data[1] : 0;
  const size_t skip = size > 2 ? 2 : size;
  {
    std::FILE* f = std::fopen("in.dat", "wb");
    FUZZ_CHECK(f != nullptr);
    if (size > skip) std::fwrite(data + skip, 1, size - skip, f);
    std::fclose(f);
  }

  Context cx{Program::romwriter};
  test::MessageFrontEnd fe;
  test::ScriptConsole console;
  cx.fe = &fe;
  cx.console = &console;
  cx.job.mem_size = 0x20000;
  FUZZ_CHECK(buffer_alloc(cx) == 0);

  static constexpr std::array<const char*, 10> kModes{"A",  "B",  "C",  "D0", "D1",
                                                      "E1", "F0", "G2", "H1", "114030"};
  FUZZ_CHECK(set_alignment(cx, kModes[sel % kModes.size()]) == 0);
  static constexpr std::array<int32_t, 4> kTop{0, 1, 0x100, 0xFFFF0};
  static constexpr std::array<int32_t, 4> kTotal{kTotalAll, 0x21, 0x10000, 0};
  static constexpr std::array<int32_t, 4> kOffset{0, 0x100, -0x10, 0x1FFF0};
  cx.job.top_adrs = kTop[win & 3];
  cx.job.total_ad_n = kTotal[(win >> 2) & 3];
  cx.job.ofst_wt = kOffset[(win >> 4) & 3];

  // Sinks: 0 checking writer, 1 the buffer, 2 S-record file, 3 Intel hex 32
  // file, 4 Intel hex file, 5 binary file (limited to 64 KiB).
  const int sink = (sel / kModes.size()) % 6;
  static constexpr std::array<int16_t, 6> kSinkCode{kMemory, kMemory, kSformat,
                                                    kIhex32, kIhex,   kBinary};
  cx.job.read_fmt = read_code;
  cx.job.write_fmt = kSinkCode[static_cast<size_t>(sink)];
  cx.job.read_name = "in.dat";
  cx.job.write_name = "out.dat";
  FUZZ_CHECK(bind_read_medium(cx, cx.job.read_fmt) == 0);
  FUZZ_CHECK(bind_write_medium(cx, cx.job.write_fmt) == 0);
  if (sink == 0) {
    cx.media.writer = check_wt;
    cx.job.Maxad1b_wt = (win & 0x40) ? 0x7FFF : 0x3FFFFFFF;
  }
  if (sink == 5) cx.job.Maxad1b_wt = 0xFFFF;

  FUZZ_CHECK(open_read_file(cx) == 0);
  FUZZ_CHECK(open_write_file(cx) == 0);
  try {
    const int rc = transfer(cx);
    FUZZ_CHECK(rc == 0 || rc == -1);
  } catch (const ProgramExit& e) {
    std::fprintf(stderr, "transfer ended the program with status %d\n", e.status);
    std::abort();
  }
  close_job_files(cx);
  buffer_free(cx);
  (void)ws;
}

}  // namespace rw::fuzz
