#include "core/device/romdef_catalogue.h"

#include <cstring>
#include <string>

#include "core/base/files/replacement_file.h"
#include "core/base/services/message.h"
#include "core/base/state/context.h"
#include "core/base/text/strf.h"
#include "core/device/device_messages.h"
#include "core/device/device_select.h"
#include "core/device/romdef_change.h"
#include "core/device/romdef_file.h"
#include "core/device/romdef_record.h"

namespace rw {

namespace {

constexpr const char* kListFileName = "romdef.lst";

// Makes def current and selects it; a definition that cannot be selected
// leaves the device before current.
int make_current(Context& cx, const RomDef& def) {
  DeviceState& dev = cx.device;
  const RomDef before = dev.current;
  const bool was_selected = dev.selected;
  dev.current = def;
  if (device_select(cx) < 0) {
    dev.current = before;
    dev.selected = was_selected;
    return -1;
  }
  return 0;
}

}  // namespace

int romdef_find(Context& cx, std::string_view name) {
  romdef_open(cx);
  const int count = romdef_count_get(cx);
  const std::string key = romdef_key(name);
  int result = -1;
  // A name longer than 20 characters matches no record; trailing blanks
  // do not count, as the key is blank-padded anyway.
  const std::size_t used = name.find_last_not_of(' ') + 1;  // 0 for an all-blank name
  if (used <= key.size()) {
    std::string line;
    for (int i = 0; i < count; ++i) {
      if (romdef_line_read(cx, i, line) < 0) break;
      romdef_parse(cx, line, 0);
      if (cx.device.scratch[0].name == key) {
        if (make_current(cx, cx.device.scratch[0]) == 0) {
          if (cx.rules().keeps_job) romdef_save_current(cx);
          result = 1;
        }
        break;
      }
    }
  }
  romdef_close(cx);
  return result;
}

int romdef_save_current(Context& cx) {
  DeviceState& dev = cx.device;
  if (!dev.selected) return -1;
  // The count is read afresh under the lock: another program's added record
  // stays counted, and a catalogue whose count line is broken is left alone
  // (as is line 11 while no device is selected).
  return romdef_change(cx, [&] {
    const int count = romdef_count_get(cx);
    if (count < 0) return -1;
    dev.scratch[0] = dev.current;
    std::string line;
    if (romdef_format(cx, line, 0) < 0) {
      post(cx, "The current device cannot be written to ROM.CFG", Tone::alert);
      return -1;
    }
    if (romdef_line_write(cx, kCurrentRecord, line) < 0) return -1;
    return romdef_count_put(cx, count);
  });
}

int romdef_load_current(Context& cx) {
  if (romdef_count_get(cx) < 0) return -1;
  romdef_disp_list(cx);
  std::string line;
  if (romdef_line_read(cx, kCurrentRecord, line) < 0) return -1;
  romdef_parse(cx, line, 0);
  const int status = make_current(cx, cx.device.scratch[0]) == 0 ? 1 : -1;
  return algorithm_select(cx, status);
}

int romdef_disp_list(Context& cx) {
  DeviceState& dev = cx.device;
  dev.disp_list.clear();
  std::string line;
  for (int i = 0; i < dev.record_count && dev.disp_list.size() < kDispListMax; ++i) {
    if (romdef_line_read(cx, i, line) < 0) break;
    romdef_parse(cx, line, 0);
    if (dev.scratch[0].disp == 1) dev.disp_list.push_back(i);
  }
  return static_cast<int>(dev.disp_list.size());
}

int romdef_list_file(Context& cx) {
  romdef_open(cx);
  const int count = romdef_count_get(cx);
  if (count < 0) {
    romdef_close(cx);
    return -1;
  }
  // The listing is built whole and replaces the old one in one step: a
  // failure leaves the old listing (or none), never a part of the new one.
  std::string listing;
  std::string line;
  for (int i = 0; i < count; ++i) {
    if (romdef_line_read(cx, i, line) < 0) {
      romdef_close(cx);
      return -1;
    }
    romdef_parse(cx, line, 0);
    std::string text = device_line_text(cx, cx.device.scratch[0]);
    text.resize(67);
    text += "\r\n";
    listing += text;
  }
  romdef_close(cx);
  if (const int e = replace_file(kListFileName, listing, cx.write_seam); e != 0) {
    post(cx, strf("%s write error: %s", kListFileName, std::strerror(e)), Tone::alert);
    return -1;
  }
  return 0;
}

}  // namespace rw
