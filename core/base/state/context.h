// The whole state of one running program: the job, the current device, the
// board's latch copies, the buffer and the media, plus the services it talks
// to (front end, console, clock, board port). The program entry creates one;
// every test builds a fresh one. Nothing of it is global.
#pragma once

#include <cstdint>

#include "core/base/services/silent_console.h"
#include "core/base/services/silent_front_end.h"
#include "core/base/state/board_state.h"
#include "core/base/state/buffer_storage.h"
#include "core/base/state/device_state.h"
#include "core/base/state/job_params.h"
#include "core/base/state/media_state.h"
#include "core/base/state/outcome.h"
#include "core/base/state/program_rules.h"
#include "core/base/text/language.h"

namespace rw {

class BoardPort;
class Clock;
class InterruptSource;
class WriteSeam;
class JobObserver;

// The two programs built from this core; some texts and rules differ.
enum class Program { romwriter, romwriter_tty };

struct Context {
  explicit Context(Program p) : program(p) {}
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // The rules of the running program (program_rules.h): core code asks
  // these, never which program runs.
  const ProgramRules& rules() const { return program_rules(program); }

  Program program;
  JobParams job;
  DeviceState device;
  BoardState board;
  BufferMemory buffer;
  MediaState media;
  Outcome outcome;              // of the operation that runs or ran last (outcome.h)
  int32_t stopwatch_start = 0;  // hundredths of a second, set by time_start
  Lang lang = Lang::ja;         // the language of the texts (labels.h)

  // Services, owned by the program entry (or the test). The front end and
  // the console are never null: until the entry installs its own they are
  // silent ones that show nothing and read nothing.
 private:
  SilentFrontEnd silent_fe_;
  SilentConsole silent_console_;

 public:
  FrontEnd* fe = &silent_fe_;
  Console* console = &silent_console_;
  Clock* clock = nullptr;
  BoardPort* port = nullptr;
  InterruptSource* interrupt = nullptr;  // null: nothing asks to stop
  WriteSeam* write_seam = nullptr;       // null: file replacements run unhindered
  JobObserver* observer = nullptr;       // null: nobody follows the jobs
};

}  // namespace rw
