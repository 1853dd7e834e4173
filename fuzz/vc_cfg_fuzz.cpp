// VC.CFG loading over any file: it loads or ends the program with status 1
// (after naming the file and line); a loaded table keeps its bounds and
// every code a DAC byte can carry.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/base/services/program_exit.h"
#include "core/base/state/context.h"
#include "core/device/vc_load.h"
#include "support/fixtures.h"
#include "support/fuzz_check.h"
#include "support/message_front_end.h"
#include "support/workspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rw::fuzz::Workspace::get();
  {
    std::FILE* f = std::fopen("VC.CFG", "wb");
    FUZZ_CHECK(f != nullptr);
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  rw::Context cx{rw::Program::romwriter_tty};
  rw::test::MessageFrontEnd fe;
  rw::test::ScriptConsole console;
  cx.fe = &fe;
  cx.console = &console;
  try {
    const int rc = rw::vc_load(cx);
    FUZZ_CHECK(rc == 0);
  } catch (const rw::ProgramExit& e) {
    FUZZ_CHECK(e.status == 1);
    return 0;
  }
  const rw::VoltageTable& t = cx.device.voltages;
  FUZZ_CHECK(t.vcc.size() <= rw::kVoltageEntriesMax && t.vpp.size() <= rw::kVoltageEntriesMax);
  for (const auto& v : t.vcc) FUZZ_CHECK(v.name.size() == 7);
  for (const auto& v : t.vpp) FUZZ_CHECK(v.name.size() == 7);
  return 0;
}
