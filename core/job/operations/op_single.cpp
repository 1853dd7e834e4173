// Write 1 address (WR) and Read 1 address (RR): one device address, no
// transfer.
#include "core/base/services/message.h"
#include "core/base/state/context.h"
#include "core/base/text/hex_text.h"
#include "core/base/text/strf.h"
#include "core/board/port_protocol.h"
#include "core/board/power_sequence.h"
#include "core/board/rom_write.h"
#include "core/job/operations/op_steps.h"
#include "core/job/operations/operations.h"
#include "core/job/questions.h"

namespace rw {

namespace {

// one_address is a device address; beyond max_ad (or below 0, which the
// address latches would wrap onto some other cell) it names no cell.
bool address_over(const Context& cx) {
  return cx.job.one_address > cx.device.setup.max_ad || cx.job.one_address < 0;
}

// An address beyond the part is a refused parameter: nothing was tried.
void refuse_address(Context& cx) {
  record_failure(cx, Cause::refused_parameter,
                 strf("address %s is beyond the part: it ends at %s",
                      lx(cx.job.one_address).c_str(), lx(cx.device.setup.max_ad).c_str()),
                 cx.job.one_address);
}

}  // namespace

int cmd_write1(Context& cx) {
  JobParams& j = cx.job;
  ask(cx, Question::device);
  ask(cx, Question::address);
  if (address_over(cx)) {
    post(cx, {"Address over ", LineEnd::newline}, Tone::alert);
    refuse_address(cx);
    board_off(cx);
    return -1;
  }
  ask(cx, Question::data);
  if (j.job_error == -1) return -1;
  if (!device_writable(cx)) return -1;

  if (power_up_write(cx) != 0) {
    board_off(cx);
    return -1;
  }
  // rom_write1 reports a failure with its own lines.
  if (rom_write1(cx) == 0) {
    post(cx, {"Write ok ", LineEnd::newline}, Tone::normal);
  } else {
    record_failure(cx, Cause::failed_address,
                   strf("1 failed byte, the first at address %s", lx(j.one_address).c_str()),
                   j.one_address);
  }
  board_off(cx);
  return 0;
}

int cmd_read1(Context& cx) {
  JobParams& j = cx.job;
  ask(cx, Question::device);
  ask(cx, Question::address);
  if (address_over(cx)) {
    post(cx, {"Address over ", LineEnd::newline}, Tone::alert);
    refuse_address(cx);
    post(cx,
         {strf("input address = %lx  ",
               static_cast<unsigned long>(static_cast<uint32_t>(j.one_address))),
          LineEnd::newline},
         Tone::alert);
    post(cx,
         {strf("rom max address = %lx ",
               static_cast<unsigned long>(static_cast<uint32_t>(cx.device.setup.max_ad))),
          LineEnd::newline},
         Tone::alert);
    board_off(cx);
    return -1;
  }
  if (j.job_error == -1) return -1;

  if (power_up_read(cx) != 0) {
    board_off(cx);
    return -1;
  }
  int16_t lo = 0;
  int16_t hi = 0;
  addr_set(cx, j.one_address);
  addr_out(cx);
  rom_read1(cx, lo, hi);
  const unsigned long d = (static_cast<unsigned long>(hi & 0xFF) << 8) | (lo & 0xFF);
  post(cx,
       {strf("ad = %lx d = %lx ", static_cast<unsigned long>(static_cast<uint32_t>(j.one_address)),
             d),
        LineEnd::newline},
       Tone::normal);
  board_off(cx);
  return 0;
}

}  // namespace rw
