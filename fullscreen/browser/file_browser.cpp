#include "fullscreen/browser/file_browser.h"

#include "core/base/services/console.h"
#include "core/base/services/program_exit.h"
#include "core/base/text/sjis.h"
#include "fullscreen/browser/file_browser_fs.h"
#include "fullscreen/screen/line_input.h"
#include "fullscreen/screen/menu.h"
#include "fullscreen/screen/screen_codes.h"
#include "fullscreen/screen/screen_ui.h"
#include "platform/dir_search.h"
#include "platform/terminal/key_codes.h"

namespace rw {
namespace {

constexpr int kNameField = 5;
constexpr int kListMenu = 0;
constexpr const char* kNameTitle = " ファイルネーム入力                             ";
constexpr const char* kListTitle = "        ファイラー                     ";

void console_text(ScreenUi& ui, std::string_view text) {
  if (ui.console != nullptr) ui.console->write(text);
}

// A returned name must fit the job's file-name fields whole: a cut name
// could open another file.
bool fits(ScreenUi& ui, const std::string& name) {
  if (name.size() <= browser_path_max) return true;
  ui.log.msg_push("Path too long (79 bytes at most)", attr_red);
  ui.log.msg_show(ui.scr);
  return false;
}

// An absolute name below the current directory, relative to it.
std::string relative_to_cwd(const std::string& name) {
  const std::string cwd = current_directory();
  if (cwd.empty()) return name;
  const std::string prefix = cwd == "/" ? cwd : cwd + "/";
  return name.starts_with(prefix) ? name.substr(prefix.size()) : name;
}

}  // namespace

int ask_file_name(ScreenUi& ui, std::string& name) {
  const std::string title = sjis(kNameTitle);
  for (;;) {
    std::string typed;
    // RETURN and Ctrl-C both go on with the text typed so far.
    if (mline_read(ui, kNameField, title, typed) == key_esc) return 0;
    const int r = file_browser(ui, name, typed);
    if (r >= 0) return r;
  }
}

int file_browser(ScreenUi& ui, std::string& name, const std::string& typed) {
  const std::string text = sjis_to_utf8(typed);

  // A text that names exactly one file is the answer, as typed; a mask
  // that matches one file gives that file's name.
  const PathMatch one = match_path(text);
  if (one.kind == 2) {
    std::string found = text;
    if (has_wildcard(one.last)) {
      const std::size_t slash = text.find_last_of('/');
      found = (slash == std::string::npos ? std::string() : text.substr(0, slash + 1)) + one.single;
    }
    if (!fits(ui, found)) return -1;
    name = found;
    return 1;
  }

  std::string path;
  if (ygetc(path, 0) < 0) {
    console_text(ui, "ygetc err \n");
    program_exit(1);
  }
  // The typed text keeps its case; the listing finds names whatever their case.
  if (ydir_buf_set(ui, path, text, true) < 0) return -1;

  const std::string title = sjis(kListTitle);
  MenuDef& menu = ui.menus[kListMenu];
  menu.item_text = [&ui](int i) { return entry_text(ui, i); };
  menu_open(ui, kListMenu, title, ui.dir_table.count);
  for (;;) {
    int index = 0, key = 0;
    menu_select(ui, kListMenu, title, index, key);
    if (key == key_esc) return 0;  // the listing stays for the caller's redraw
    if (key != key_return) continue;
    menu_close(ui, kListMenu);
    const DirEntry& e = ui.dir_table.entries[static_cast<std::size_t>(index)];
    if (e.attr == dir_attr_file) {
      const std::string chosen =
          relative_to_cwd(path.substr(0, path.find_last_of('/') + 1) + e.name);
      if (!fits(ui, chosen)) return -1;
      name = chosen;
      return 1;
    }
    if (e.attr != dir_attr_directory) {
      console_text(ui, "dir entry error\n");
      return -1;
    }
    if (ydir_buf_set(ui, path, e.name, true) < 0) {
      console_text(ui, "loop ydir_buf_set error \n");
      return -1;
    }
    menu_draw(ui, kListMenu, title);
  }
}

}  // namespace rw
