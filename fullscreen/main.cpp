// romwriter: the full-screen program.
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "core/base/state/context.h"
#include "core/base/text/language.h"
#include "core/base/text/utf8_text.h"
#include "core/job/batch/batch_args.h"
#include "core/job/device_list.h"
#include "core/job/log/job_log.h"
#include "core/job/log/job_recorder.h"
#include "core/job/long_options.h"
#include "core/job/output_status.h"
#include "fullscreen/screen_program.h"
#include "platform/file_size_signal.h"
#include "platform/stdio_console.h"

// Settles the command line in stages: long options are answered first, then option errors are
// reported, then the device list is printed on plain stdio, and only when none of these ends the
// run does the full-screen program start. A bad option or a job log that cannot be opened gives
// status 1 before romwriter_main is entered.
int main(int argc, char** argv) {
  rw::ignore_file_size_signal();
  // With argc 0 the length is set to 0, since argc - 1 would turn into a huge unsigned size.
  const std::span<const char* const> args(argv + 1,
                                          static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  // Before the terminal goes to raw mode and the configuration is read.
  if (const auto status = rw::answer_long_options(rw::Program::romwriter, args, stdout, stderr)) {
    return *status;
  }
  const rw::BatchArgs face = rw::parse_batch_args(rw::Program::romwriter, args);
  if (!face.error.empty()) {
    std::fprintf(stderr, "romwriter: %s\nTry 'romwriter --help' for more information.\n",
                 face.error.c_str());
    return 1;
  }
  const rw::Lang lang = rw::lang_setting(face.lang, std::getenv("ROMW_LANG"));
  if (face.list_devices) {
    rw::Context cx(rw::Program::romwriter);
    cx.lang = lang;
    rw::StdioConsole console(stdin, stdout, rw::StdioConsole::locale_is_sjis(), stderr,
                             "romwriter");
    cx.console = &console;
    const int status = rw::list_devices_command(cx, face.list_pattern, face.json);
    // The output is closed before the status is worked out, so a failure to write the list can
    // still change the exit status.
    const bool output_ok = console.close_output();
    return rw::status_with_output(status, !output_ok,
                                  rw::status_table(rw::Program::romwriter, face));
  }
  // These pointers refer to the strings inside face.letters, so face must stay alive and unchanged
  // until romwriter_main returns.
  std::vector<const char*> letters;
  for (const std::string& l : face.letters) letters.push_back(l.c_str());
  // Each operation's last line in the message window is its result line;
  // the job log only when asked, opened before the screen starts, before
  // any part is powered.
  rw::JobLogFile log_file;
  if (!face.log_file.empty()) {
    std::string error;
    if (!rw::job_log_open(face.log_file, log_file, error)) {
      std::fprintf(stderr, "romwriter: job log %s: %s\n", rw::visible_name(face.log_file).c_str(),
                   error.c_str());
      return 1;
    }
  }
  // The recorder holds only a pointer to log_file, which is why that object is declared outside
  // the block that opens it. Without a log file name the pointer is null.
  rw::JobRecorder log({.result_line = true, .log = face.log_file.empty() ? nullptr : &log_file});
  return rw::romwriter_main(letters, &log, lang);
}
