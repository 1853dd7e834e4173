// The whole state of one running program: the job, the current device, the
// board's latch copies, the buffer and the media, plus the services it talks
// to (front end, console, clock, board port). The program entry creates one;
// every test builds a fresh one. Nothing of it is global.
#pragma once

#include <cstdint>

#include "core/board/board_state.h"
#include "core/device/device_state.h"
#include "core/job/job_params.h"
#include "core/transfer/buffer_memory.h"
#include "core/transfer/media_state.h"

namespace rw {

class BoardPort;
class Clock;
class Console;
class FrontEnd;
class InterruptSource;

// The two programs built from this core; some texts and rules differ.
enum class Program { romwriter, romwriter_tty };

struct Context {
  explicit Context(Program p) : program(p) {}
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  bool tty() const { return program == Program::romwriter_tty; }

  Program program;
  JobParams job;
  DeviceState device;
  BoardState board;
  BufferMemory buffer;
  MediaState media;
  int32_t stopwatch_start = 0;  // hundredths of a second, set by time_start

  // Services, owned by the program entry (or the test).
  FrontEnd* fe = nullptr;
  Console* console = nullptr;
  Clock* clock = nullptr;
  BoardPort* port = nullptr;
  InterruptSource* interrupt = nullptr;  // null: nothing asks to stop
};

}  // namespace rw
