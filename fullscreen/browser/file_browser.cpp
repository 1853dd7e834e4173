#include "fullscreen/browser/file_browser.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/base/services/console.h"
#include "core/base/services/program_exit.h"
#include "core/base/text/labels.h"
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

// The listing is drawn over the message window: what the window showed where
// the listing's frame will stand is blanked first, so that none of it shows
// between the frame and the items.
void clear_listing_area(ScreenUi& ui, int count) {
  const MenuDef& m = ui.menus[kListMenu];
  ui.scr.clear_area(m.column - 2, m.row - 1, m.width + 4, std::min(count, m.max_rows) + 2);
}

// The listing erased on the way back to the name field: the message window
// it stood on comes back whole, with what the browser posted.
void close_listing(ScreenUi& ui) {
  menu_close(ui, kListMenu);
  ui.log.msg_show(ui.scr);
}

// Why an entry that is neither a file nor a directory cannot be chosen.
std::string not_chosen_reason(const std::string& path) {
  std::error_code ec;
  const auto link = std::filesystem::symlink_status(path, ec);
  if (!ec && std::filesystem::is_symlink(link) && !std::filesystem::exists(path, ec))
    return "a link to nothing";
  const auto st = std::filesystem::status(path, ec);
  if (ec) return ec.message();
  if (std::filesystem::is_fifo(st)) return "a FIFO, not a file";
  if (std::filesystem::is_socket(st)) return "a socket, not a file";
  if (std::filesystem::is_block_file(st) || std::filesystem::is_character_file(st))
    return "a device, not a file";
  return "not a file";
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
  const std::string title = label_text(ui.lang, Label::name_input_title);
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

  const std::string title = label_text(ui.lang, Label::filer_title);
  MenuDef& menu = ui.menus[kListMenu];
  menu.item_text = [&ui](int i) { return entry_text(ui, i); };
  clear_listing_area(ui, ui.dir_table.count);
  menu_open(ui, kListMenu, title, ui.dir_table.count);
  for (;;) {
    int index = 0, key = 0;
    menu_select(ui, kListMenu, title, index, key);
    if (key == key_esc) return 0;  // the listing stays for the caller's redraw
    if (key != key_return) continue;
    const DirEntry& e = ui.dir_table.entries[static_cast<std::size_t>(index)];
    const std::string entry_path = path.substr(0, path.find_last_of('/') + 1) + e.name;
    if (e.attr == dir_attr_file) {
      menu_close(ui, kListMenu);  // the question redraws the window after the answer
      const std::string chosen = relative_to_cwd(entry_path);
      if (!fits(ui, chosen)) return -1;
      name = chosen;
      return 1;
    }
    if (e.attr != dir_attr_directory) {
      ui.log.msg_push_wrapped(sjis(e.name + ": " + not_chosen_reason(entry_path)), attr_red);
      close_listing(ui);
      console_text(ui, "dir entry error\n");
      return -1;
    }
    menu_close(ui, kListMenu);
    if (ydir_buf_set(ui, path, e.name, true) < 0) {
      ui.log.msg_show(ui.scr);
      console_text(ui, "loop ydir_buf_set error \n");
      return -1;
    }
    clear_listing_area(ui, ui.dir_table.count);
    menu_draw(ui, kListMenu, title);
  }
}

}  // namespace rw
