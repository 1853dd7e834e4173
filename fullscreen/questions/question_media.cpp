// The media questions: read medium with its file name, write medium with
// its file name, verify medium.
#include <array>

#include "core/base/state/context.h"
#include "core/base/text/sjis.h"
#include "core/job/input_error.h"
#include "core/job/questions.h"
#include "core/transfer/media/media_binding.h"
#include "fullscreen/browser/file_browser.h"
#include "fullscreen/main_screen.h"
#include "fullscreen/questions/question_common.h"
#include "fullscreen/questions/question_screens.h"
#include "fullscreen/screen/line_input.h"
#include "fullscreen/screen/screen_ui.h"
#include "platform/terminal/key_codes.h"

namespace rw {
namespace {

constexpr int kFileMenu = 12;
constexpr int kVerifyMenu = 15;
constexpr int kWriteNameField = 6;
constexpr int16_t kMemoryCode = 2;  // the buffer: no file name

constexpr std::array<const char*, 6> kFileMedia = {
    "Binary        ", "S format      ", "Memory        ",
    "Intel hex     ", "拡張intel hex ", "Intel hex 32  ",
};
constexpr std::array<const char*, 2> kVerifyMedia = {"Rom verify    ", "Memory verify "};

template <std::size_t N>
void set_items(ScreenUi& ui, int menu, const std::array<const char*, N>& items) {
  ui.menus[static_cast<std::size_t>(menu)].item_text = [&items](int i) {
    return i >= 0 && i < static_cast<int>(N) ? sjis(items[static_cast<std::size_t>(i)])
                                             : std::string();
  };
}

// The file-media menu: the chosen code, or -1 on Ctrl-C.
int choose_file_medium(ScreenUi& ui, const char* title) {
  set_items(ui, kFileMenu, kFileMedia);
  return choose_item(ui, kFileMenu, sjis(title), static_cast<int>(kFileMedia.size()));
}

bool valid_verify_code(int16_t code) { return code == 0 || code == 1; }

}  // namespace

int screen_ask_read_medium(Context& cx, ScreenUi& ui) {
  JobParams& job = cx.job;
  if (job.given.read_fmt == 0) {
    const int item = choose_file_medium(ui, "リード媒体        ");
    if (item < 0) {
      job.job_error = -1;
      return 0;
    }
    job.read_fmt = static_cast<int16_t>(item);
  }
  ui.log.msg_show(ui.scr);
  if (bind_read_medium(cx, job.read_fmt) < 0) return -1;
  if (job.given.read_name == 0 && job.read_fmt != kMemoryCode) {
    const std::string saved = job.read_name;
    if (ask_file_name(ui, job.read_name) == 0) job.read_name = saved;
    redraw_panels(cx, ui);
  }
  redraw_panels(cx, ui);
  ui.log.msg_show(ui.scr);
  return 0;
}

int screen_ask_write_medium(Context& cx, ScreenUi& ui) {
  JobParams& job = cx.job;
  if (job.given.write_fmt == 0) {
    const int item = choose_file_medium(ui, "ライト媒体                   ");
    if (item < 0) {
      job.job_error = -1;
      return 0;
    }
    job.write_fmt = static_cast<int16_t>(item);
  }
  ui.log.msg_show(ui.scr);
  if (bind_write_medium(cx, job.write_fmt) < 0) return -1;
  if (job.given.write_name == 0 && job.write_fmt != kMemoryCode) {
    std::string typed;
    if (mline_read(ui, kWriteNameField, sjis("ライトファイル                           "), typed) ==
        key_ctrl_c) {
      // Cancelled: the name stays what it was (a half-typed name would be
      // stored with the job).
      job.job_error = -1;
      return 0;
    }
    job.write_name = sjis_to_utf8(typed);
  }
  redraw_panels(cx, ui);
  ui.log.msg_show(ui.scr);
  return 0;
}

int screen_ask_verify_medium(Context& cx, ScreenUi& ui) {
  JobParams& job = cx.job;
  if (job.given.verify == 0) {
    set_items(ui, kVerifyMenu, kVerifyMedia);
    const int item = choose_item(ui, kVerifyMenu, sjis("Verify 媒体    "),
                                 static_cast<int>(kVerifyMedia.size()));
    if (item < 0) {
      job.job_error = -1;
      return 0;
    }
    job.verify_fmt = static_cast<int16_t>(item);
    bind_verify_medium(cx, job.verify_fmt);
    if (job.verify_fmt == 0 && ui.in_param_change == 0) {
      ask(cx, Question::device);
      ui.log.msg_show(ui.scr);
    }
  }
  if (!valid_verify_code(job.verify_fmt))
    return input_error(cx, "This verify type is not exist \n");
  redraw_panels(cx, ui);
  return 0;
}

}  // namespace rw
