// A Write and a Verify install sinks of their own; whichever way they end,
// the job's write medium is bound again, except after a read file that did
// not open, where the binding could only add a second message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/services/board_port.h"
#include "core/base/state/context.h"
#include "core/job/operations/operations.h"
#include "core/transfer/media/media_codes.h"
#include "core/transfer/media/media_table.h"
#include "support/fake_front_end.h"

namespace rw {
namespace {

class IdlePort : public BoardPort {
 public:
  void out(uint8_t, uint8_t) override {}
  uint8_t in(uint8_t) override { return 0xFF; }
};

// Line-mode medium codes.
constexpr int16_t kBinaryCode = 1;
constexpr int16_t kRomVerifyCode = 1;
constexpr int16_t kNoMediumCode = 11;

bool said(const test::FakeFrontEnd& fe, const std::string& text) {
  for (const std::string& e : fe.events)
    if (e.find(text) != std::string::npos) return true;
  return false;
}

TEST(WriteMediumRebind, EveryWayOutBindsTheWriteMediumAgainButAReadFileThatDidNotOpen) {
  struct Case {
    const char* what;
    int (*run)(Context&);
    bool confirm;        // the answer at the confirmation
    bool failed_before;  // a question failed: the "Exit" way out
    bool rebound;
  };
  const std::vector<Case> cases = {
      {"Write, No at the confirmation", cmd_write, false, false, true},
      {"Write, Exit", cmd_write, true, true, true},
      {"Verify, No at the confirmation", cmd_verify, false, false, true},
      {"Verify, Exit", cmd_verify, true, true, true},
      {"Verify, the read file does not open", cmd_verify, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const int16_t write_fmt : {kBinaryCode, kNoMediumCode}) {
      Context cx(Program::romwriter_tty);
      test::FakeFrontEnd fe(cx);
      IdlePort port;
      cx.fe = &fe;
      cx.port = &port;
      fe.confirm_answer = c.confirm;
      cx.device.setup.max_ad = 0x7FFF;
      cx.job.elmnt_rd = cx.job.elmnt_wt = 1;
      cx.job.read_fmt = kBinaryCode;
      cx.job.read_name = "no such file.bin";
      cx.job.verify_fmt = kRomVerifyCode;
      cx.job.write_fmt = write_fmt;
      if (c.failed_before) cx.job.job_error = -1;
      cx.media.writer = nullptr;
      c.run(cx);
      if (write_fmt == kBinaryCode) {
        const MediaWriter bound = medium_info(write_medium(cx, kBinaryCode)).writer;
        EXPECT_EQ(cx.media.writer == bound, c.rebound);
      } else {
        // A write medium that names none is refused when it is bound.
        EXPECT_EQ(said(fe, "Write file format input error"), c.rebound);
      }
    }
  }
}

}  // namespace
}  // namespace rw
