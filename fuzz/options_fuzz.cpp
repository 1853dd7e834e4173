// The command line: any argument vector (the input split at line ends) goes
// through apply_arguments. No argument may make the fields outgrow their
// limits, and a refused option always leaves job_error set.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/base/state/context.h"
#include "core/job/options.h"
#include "support/fixtures.h"
#include "support/fuzz_check.h"
#include "support/message_front_end.h"
#include "support/workspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rw::fuzz::Workspace::get();
  const bool tty = size == 0 || (data[0] & 1) == 0;
  rw::Context cx{tty ? rw::Program::romwriter_tty : rw::Program::romwriter};
  rw::test::MessageFrontEnd fe;
  rw::test::ScriptConsole console({"", ""});
  cx.fe = &fe;
  cx.console = &console;

  std::vector<std::string> args;
  std::string cur;
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == '\n') {
      args.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(static_cast<char>(data[i]));
    }
  }
  args.push_back(cur);
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());

  // One option at a time, as the program does, watching each result. A
  // refused hex value may leave the digits before the fault in its field (the
  // command then does not run), so the ranges are checked after accepted ones.
  bool refused = false;
  for (const char* a : argv) {
    const std::string_view arg(a);
    if (arg.size() < 2 || arg[0] != '-') continue;
    cx.job.job_error = 0;
    const int rc = rw::parse_option(cx, arg[1], arg.substr(2));
    FUZZ_CHECK(rc == 0 || rc == -1);
    if (rc == -1) FUZZ_CHECK(cx.job.job_error == -1);
    if (rc == -1) refused = true;
  }
  const rw::JobParams& j = cx.job;
  FUZZ_CHECK(j.exec_mode.size() <= rw::kExecModeMax);
  FUZZ_CHECK(j.read_name.size() <= rw::kFileNameMax);
  FUZZ_CHECK(j.write_name.size() <= rw::kFileNameMax);
  if (!refused) FUZZ_CHECK(j.total_ad_n >= 0);
  FUZZ_CHECK(j.mem_size >= 0x1000);

  // And the whole vector through the program's own walk.
  rw::Context cx2{cx.program};
  rw::test::MessageFrontEnd fe2;
  rw::test::ScriptConsole console2({"", ""});
  cx2.fe = &fe2;
  cx2.console = &console2;
  rw::apply_arguments(cx2, std::span<const char* const>(argv.data(), argv.size()));
  FUZZ_CHECK(cx2.job.exec_mode.size() <= rw::kExecModeMax);
  FUZZ_CHECK(cx2.job.read_name.size() <= rw::kFileNameMax);
  return 0;
}
