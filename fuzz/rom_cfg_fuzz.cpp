// ROM.CFG over any file: opening it, counting and reading every record,
// loading the current device, finding a device by name, restoring and
// saving the job values, writing romdef.lst. Nothing may crash or end the
// program with another status than 1, and saving the job values changes
// lines 4-8 of the header only: the file keeps its size and every other byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "core/base/services/program_exit.h"
#include "core/base/state/context.h"
#include "core/device/romdef_catalogue.h"
#include "core/device/romdef_file.h"
#include "core/device/romdef_record.h"
#include "core/device/vc_load.h"
#include "core/job/job_config.h"
#include "core/transfer/buffer_memory.h"
#include "support/fixtures.h"
#include "support/fuzz_check.h"
#include "support/message_front_end.h"
#include "support/workspace.h"

namespace {

std::string slurp(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void exercise(rw::Context& cx, const std::string& name) {
  rw::romdef_open(cx);
  const int count = rw::romdef_count_get(cx);
  FUZZ_CHECK(count >= -1 && count <= 999);
  // A catalogue that start-up takes as sound has a count that its lines hold.
  const bool sound = rw::romdef_problem(cx).empty();
  if (sound) FUZZ_CHECK(count >= 0);
  std::string line;
  for (int i = -1; i < count && i < 64; ++i) {
    if (rw::romdef_line_read(cx, i, line) == 0) {
      FUZZ_CHECK(line.size() == 65);
      rw::romdef_parse(cx, line, 0);
    }
  }
  rw::romdef_load_current(cx);
  FUZZ_CHECK(rw::romdef_disp_list(cx) <= rw::kDispListMax);
  const int found = rw::romdef_find(cx, name);
  FUZZ_CHECK(found == 1 || found == -1);
  rw::romdef_close(cx);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rw::fuzz::Workspace& ws = rw::fuzz::Workspace::get();
  ws.reset();
  // The first line of the input is the device name to look up.
  size_t cut = 0;
  while (cut < size && cut < 24 && data[cut] != '\n') ++cut;
  const std::string name(reinterpret_cast<const char*>(data), cut);
  const size_t skip = cut < size ? cut + 1 : cut;
  {
    std::FILE* f = std::fopen("ROM.CFG", "wb");
    FUZZ_CHECK(f != nullptr);
    if (size > skip) std::fwrite(data + skip, 1, size - skip, f);
    std::fclose(f);
  }

  rw::Context cx{(size & 1) ? rw::Program::romwriter : rw::Program::romwriter_tty};
  rw::test::MessageFrontEnd fe;
  rw::test::ScriptConsole console;
  cx.fe = &fe;
  cx.console = &console;
  try {
    FUZZ_CHECK(rw::vc_load(cx) == 0);  // the example's table
    exercise(cx, name);
    rw::romdef_open(cx);
    rw::job_load(cx);
    rw::romdef_list_file(cx);
    rw::romdef_close(cx);
    if (cx.program == rw::Program::romwriter) {
      // The lookup above may have saved the current device (line 11): only
      // what job_save itself changes is checked.
      const std::string before = slurp("ROM.CFG");
      rw::romdef_open(cx);
      rw::job_save(cx);
      rw::romdef_close(cx);
      const std::string after = slurp("ROM.CFG");
      FUZZ_CHECK(after.size() == before.size());
      for (size_t i = 0; i < after.size(); ++i) {
        const size_t line = i / rw::kCfgLineLength;
        if (line < 4 || line > 8) FUZZ_CHECK(after[i] == before[i]);
      }
    }
  } catch (const rw::ProgramExit& e) {
    FUZZ_CHECK(e.status == 1);
  }
  return 0;
}
