// The browser path: composing it from the operator's names, and the listing
// it gives.
#include <algorithm>
#include <ctime>
#include <optional>
#include <vector>

#include "core/base/services/console.h"
#include "core/base/text/sjis.h"
#include "fullscreen/browser/file_browser.h"
#include "fullscreen/browser/file_browser_fs.h"
#include "fullscreen/screen/screen_codes.h"
#include "fullscreen/screen/screen_ui.h"
#include "platform/dir_search.h"

namespace rw {
namespace {

constexpr int kListMenu = 0;
constexpr int kListRows = 15;

void console_text(ScreenUi& ui, std::string_view text) {
  if (ui.console != nullptr) ui.console->write(text);
}

// ".." alone or followed by "/": one step up.
bool starts_with_step(std::string_view name) { return name == ".." || name.starts_with("../"); }

std::string last_component(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One step up from `path`. A path ending in a mask keeps its mask; the root
// is its own parent. -1 for a path without any "/".
int step_up(std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return -1;
  const std::string last = path.substr(slash + 1);
  if (has_wildcard(last)) {
    std::string head = path.substr(0, slash);
    const std::size_t up = head.find_last_of('/');
    head = up == std::string::npos ? std::string() : head.substr(0, up);
    path = head + "/" + last;
    return 0;
  }
  path.resize(slash);
  return 0;
}

void complete(std::string& path) {
  if (path.empty()) path = "/";
  if (path.back() == '/') path += "*.*";
}

// DOS date and time words of a modification time (years before 1980 as 1980).
void dos_stamp(int64_t mtime, uint16_t& date, uint16_t& time) {
  std::time_t t = static_cast<std::time_t>(mtime);
  std::tm tm{};
  localtime_r(&t, &tm);
  const int years = std::clamp(tm.tm_year + 1900 - 1980, 0, 127);
  date = static_cast<uint16_t>(years << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
  time = static_cast<uint16_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
}

uint8_t attr_of(EntryKind kind) {
  switch (kind) {
    case EntryKind::directory:
      return dir_attr_directory;
    case EntryKind::file:
      return dir_attr_file;
    default:
      return dir_attr_other;
  }
}

// "." and ".." first, then by name ignoring case (ties by the bytes).
bool listing_order(const DirItem& a, const DirItem& b) {
  auto rank = [](const std::string& n) { return n == "." ? 0 : n == ".." ? 1 : 2; };
  if (rank(a.name) != rank(b.name)) return rank(a.name) < rank(b.name);
  const std::string ua = ascii_upper(a.name), ub = ascii_upper(b.name);
  if (ua != ub) return ua < ub;
  return a.name < b.name;
}

void too_long(ScreenUi& ui) {
  ui.log.msg_push("Path too long (79 bytes at most)", attr_red);
  ui.log.msg_show(ui.scr);
}

// A directory that cannot be read: its name and the system's reason go to
// the message window, shown at once.
int unreadable(ScreenUi& ui, const PathMatch& m) {
  ui.log.msg_puts(sjis(last_component(m.dir) + ": " + m.error));
  ui.log.msg_show(ui.scr);
  return -1;
}

}  // namespace

int ygetc(std::string& buffer, int drive) {
  if (drive != 0) return -1;  // no drives but the one file system
  std::string cwd = current_directory();
  if (cwd.empty()) return -1;
  buffer = std::move(cwd);
  return 0;
}

int classify_path(const std::string& path) { return match_path(path).kind; }

int ypathchg(std::string& path, std::string& name, bool keep_case) {
  // Hidden names and "." change nothing; only an exact ".." goes up.
  if (!name.empty() && name[0] == '.' && !starts_with_step(name)) return 0;
  if (!keep_case) name = ascii_upper(name);
  if (name.size() >= 2 && name[1] == ':') {
    // A drive: there are none, so the path names nothing.
    path.clear();
    return 0;
  }
  if (!name.empty() && name[0] == '/') {
    path = name;
    complete(path);
    return 0;
  }
  if (starts_with_step(name)) {
    std::string_view rest = name;
    while (starts_with_step(rest)) {
      if (step_up(path) < 0) return -1;
      rest.remove_prefix(rest.size() > 2 ? 3 : 2);
    }
    if (!rest.empty()) path = join_path(path.empty() ? "/" : path, std::string(rest));
    complete(path);
    return 0;
  }
  const std::string last = last_component(path);
  if (has_wildcard(last)) {
    // A mask: the name becomes a directory level in front of it.
    if (classify_path(path) < 0) return 0;
    const std::size_t slash = path.find_last_of('/');
    path = path.substr(0, slash + 1) + name + "/" + last;
    return 0;
  }
  if (classify_path(path) == 1) path = join_path(path, name.empty() ? "*.*" : name);
  return 0;
}

int ydir_buf_set(ScreenUi& ui, std::string& path, std::string name, bool keep_case) {
  if (ypathchg(path, name, keep_case) < 0) {
    console_text(ui, "error rerutn (ypathchg) \n");
    return -1;
  }
  PathMatch m = match_path(path);
  if (!m.error.empty()) return unreadable(ui, m);
  switch (m.kind) {
    case 1:  // a directory is listed by its contents
      path = join_path(join_path(m.dir, m.single), "*.*");
      break;
    case 2:
      path = join_path(m.dir, m.single);
      break;
    case 3:
      path = join_path(m.dir, m.last);
      break;
    default:
      return -1;
  }
  // The directory once more, with "." and ".." taken out of it.
  m = match_path(path);
  if (m.dir.empty()) return -1;
  path = join_path(m.dir, m.last);
  if (path.size() > browser_path_max) {
    too_long(ui);
    return -1;
  }
  std::optional<std::vector<DirItem>> items = read_directory(m.dir, &m.error);
  if (!items) return unreadable(ui, m);
  std::erase_if(*items, [&](const DirItem& i) { return !listed_under(m.last, i.name); });
  if (items->empty()) return -1;
  std::sort(items->begin(), items->end(), listing_order);
  const int n = std::min(static_cast<int>(items->size()), dir_table_size);
  DirTable& table = ui.dir_table;
  for (int i = 0; i < n; ++i) {
    const DirItem& item = (*items)[static_cast<std::size_t>(i)];
    DirEntry& e = table.entries[static_cast<std::size_t>(i)];
    e.name = item.name;
    // In a directory that may be listed but not entered nothing can be
    // looked at; "." and ".." are directories all the same.
    e.attr = item.name == "." || item.name == ".." ? dir_attr_directory : attr_of(item.kind);
    e.size = item.size;
    dos_stamp(item.mtime, e.date, e.time);
  }
  table.count = static_cast<int16_t>(n);
  MenuDef& menu = ui.menus[kListMenu];
  menu.count = n;
  menu.visible = std::min(kListRows, n);
  return 0;
}

}  // namespace rw
