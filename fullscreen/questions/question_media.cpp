// The media questions: read medium with its file name, write medium with
// its file name, verify medium.
#include <span>
#include <string>

#include "core/base/state/context.h"
#include "core/base/text/labels.h"
#include "core/base/text/sjis.h"
#include "core/job/input_error.h"
#include "core/job/questions.h"
#include "core/transfer/media/media_binding.h"
#include "core/transfer/media/media_table.h"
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
// The file media and the verifiers come from the registry, in the order of
// their codes; each item is the medium's name in 14 cells.
constexpr std::size_t kMediumItemCells = 14;

void set_items(ScreenUi& ui, int menu, std::span<const Medium> items) {
  ui.menus[static_cast<std::size_t>(menu)].item_text = [items, lang = ui.lang](int i) {
    if (i < 0 || i >= static_cast<int>(items.size())) return std::string();
    std::string text = sjis(medium_name(items[static_cast<std::size_t>(i)], lang));
    text.resize(kMediumItemCells, ' ');
    return text;
  };
}

// The file-media menu: the chosen code, or -1 on Ctrl-C.
int choose_file_medium(ScreenUi& ui, Label title) {
  set_items(ui, kFileMenu, file_menu_media());
  return choose_item(ui, kFileMenu, label_text(ui.lang, title),
                     static_cast<int>(file_menu_media().size()));
}

}  // namespace

int screen_ask_read_medium(Context& cx, ScreenUi& ui) {
  JobParams& job = cx.job;
  if (job.given.read_fmt == 0) {
    const int item = choose_file_medium(ui, Label::read_medium_title);
    if (item < 0) {
      job.job_error = -1;
      return 0;
    }
    job.read_fmt = static_cast<int16_t>(item);
  }
  ui.log.msg_show(ui.scr);
  if (bind_read_medium(cx, job.read_fmt) < 0) return -1;
  // The buffer has no file name.
  if (job.given.read_name == 0 && read_medium(cx, job.read_fmt) != Medium::memory) {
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
    const int item = choose_file_medium(ui, Label::write_medium_title);
    if (item < 0) {
      job.job_error = -1;
      return 0;
    }
    job.write_fmt = static_cast<int16_t>(item);
  }
  ui.log.msg_show(ui.scr);
  if (bind_write_medium(cx, job.write_fmt) < 0) return -1;
  if (job.given.write_name == 0 && write_medium(cx, job.write_fmt) != Medium::memory) {
    std::string typed;
    if (mline_read(ui, kWriteNameField, label_text(ui.lang, Label::write_file_title), typed) ==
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
    set_items(ui, kVerifyMenu, verify_codes());
    const int item = choose_item(ui, kVerifyMenu, label_text(ui.lang, Label::verify_medium_title),
                                 static_cast<int>(verify_codes().size()));
    if (item < 0) {
      job.job_error = -1;
      return 0;
    }
    job.verify_fmt = static_cast<int16_t>(item);
    bind_verify_medium(cx, job.verify_fmt);
    if (verify_medium(cx, job.verify_fmt) == Medium::rom_verify && ui.in_param_change == 0) {
      ask(cx, Question::device);
      ui.log.msg_show(ui.scr);
    }
  }
  if (verify_medium(cx, job.verify_fmt) == Medium::none)
    return refuse_parameter(cx, "This verify type is not exist \n");
  redraw_panels(cx, ui);
  return 0;
}

}  // namespace rw
