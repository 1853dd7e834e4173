// The value questions: window, offset, alignment, single address and data.
#include "core/base/services/front_end.h"
#include "core/base/state/context.h"
#include "core/base/text/hex_text.h"
#include "core/base/text/strf.h"
#include "core/job/alignment.h"
#include "core/job/input_error.h"
#include "fullscreen/main_screen.h"
#include "fullscreen/questions/question_common.h"
#include "fullscreen/questions/question_screens.h"
#include "fullscreen/screen/line_input.h"
#include "fullscreen/screen/screen_ui.h"
#include "platform/terminal/key_codes.h"

namespace rw {
namespace {

constexpr int kTopField = 7;
constexpr int kTotalField = 8;
constexpr int kOffsetField = 9;
constexpr int kAlignField = 10;
constexpr int kAddressField = 11;
constexpr int kDataField = 12;

// Reads a hex text into `target`. 1 done, 0 cancelled (job_error set),
// -1 refused (reported). `positive`: 80000000h and above is refused too,
// the previous value kept.
int read_hex(Context& cx, ScreenUi& ui, int field, const char* title, int32_t& target,
             const char* error, bool positive, std::string* text = nullptr) {
  std::string typed;
  if (mline_read(ui, field, title, typed) == key_ctrl_c) {
    cx.job.job_error = -1;
    return 0;
  }
  if (text != nullptr) *text = typed;
  const int32_t before = target;
  // The target keeps the digits before a bad character.
  if (hstol(typed, target) < 0) return input_error(cx, error);
  if (positive && target < 0) {
    target = before;
    return input_error(cx, error);
  }
  return 1;
}

}  // namespace

int screen_ask_top(Context& cx, ScreenUi& ui) {
  JobParams& job = cx.job;
  const int r = read_hex(cx, ui, kTopField, "Top address (file,rom,mem)               ",
                         job.top_adrs, "Top of file input error", true);
  if (r <= 0) return r;
  redraw_panels(cx, ui);
  return 0;
}

int screen_ask_total(Context& cx, ScreenUi& ui) {
  JobParams& job = cx.job;
  std::string typed;
  const int r = read_hex(cx, ui, kTotalField, "Total address number                     ",
                         job.total_ad_n, "Total address number input error", false, &typed);
  if (r <= 0) return r;
  if (typed.empty()) {
    job.total_ad_n = kTotalAll;
  } else if (job.total_ad_n < 0) {
    job.total_ad_n = 0;
  }
  redraw_panels(cx, ui);
  return 0;
}

int screen_ask_offset(Context& cx, ScreenUi& ui) {
  JobParams& job = cx.job;
  const int r = read_hex(cx, ui, kOffsetField, "Write or verify offset                    ",
                         job.ofst_wt, "Write offset input error", false);
  if (r <= 0) return r;
  redraw_panels(cx, ui);
  return 0;
}

int screen_ask_alignment(Context& cx, ScreenUi& ui) {
  JobParams& job = cx.job;
  for (;;) {
    std::string typed;
    if (mline_read(ui, kAlignField, "Almnt               ", typed) == key_ctrl_c) {
      job.job_error = -1;
      return 0;
    }
    const int r = set_alignment(cx, typed);
    ui.log.msg_show(ui.scr);  // what set_alignment posted
    if (r < 0) return input_error(cx, "Alignmnt input error");
    if (r == 1) continue;  // the modes are listed: ask again
    redraw_panels(cx, ui);
    ui.log.msg_show(ui.scr);
    return 0;
  }
}

// The single address and data of Write 1 address and Read 1 address. Write
// 1 address programs the part without a confirmation, so Ctrl-C there
// cancels like in every other field; Read 1 address takes the text typed.
int screen_ask_address(Context& cx, ScreenUi& ui) {
  JobParams& job = cx.job;
  std::string typed;
  const int key = mline_read(ui, kAddressField, "Address               ", typed);
  if (key == key_ctrl_c && job.exec_mode != "RR") {
    job.job_error = -1;
    return 0;
  }
  const int32_t before = job.one_address;
  if (hstol(typed, job.one_address) < 0) return input_error(cx, "Address input error");
  if (job.one_address < 0) {
    job.one_address = before;
    return input_error(cx, "Address input error");
  }
  cx.fe->fe_msg(strf("Address = %lx ", static_cast<unsigned long>(job.one_address)), Tone::normal);
  ui.log.msg_show(ui.scr);
  return 0;
}

int screen_ask_data(Context& cx, ScreenUi& ui) {
  JobParams& job = cx.job;
  std::string typed;
  if (mline_read(ui, kDataField, "Data                   ", typed) == key_ctrl_c) {
    job.job_error = -1;
    return 0;
  }
  int32_t value = 0;
  if (hstol(typed, value) < 0) return input_error(cx, "Data input error");
  job.d0 = static_cast<int16_t>(value % 256);
  job.d1 = static_cast<int16_t>(value / 256);
  cx.fe->fe_msg(strf("Data d0=%2x d1=%2x", static_cast<unsigned>(static_cast<uint16_t>(job.d0)),
                     static_cast<unsigned>(static_cast<uint16_t>(job.d1))),
                Tone::normal);
  ui.log.msg_show(ui.scr);
  return 0;
}

}  // namespace rw
