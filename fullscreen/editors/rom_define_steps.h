// The steps of the device definition editor that ask one value of the
// record under edit: a value list (menus 4-10) or a line input (the name in
// field 3, the retry count in field 4). Ctrl-C in any of them sets
// edit_cancel, and while it is set every later step of the same add, or of
// the same pass through the change menu, does nothing.
#pragma once

#include <string_view>

#include "core/base/state/rom_def.h"

namespace rw {

struct Context;
struct ScreenUi;

struct DefineEdit {
  Context& cx;
  ScreenUi& ui;
  RomDef record;  // the record under edit, apart from the scratch records
  bool edit_cancel = false;
  // A change of a record: its value lists open on its values (an added
  // record's on their first items).
  bool on_values = false;
};

// Menu numbers of the editor's lists.
inline constexpr int kDeviceListMenu = 1;
inline constexpr int kChooserMenu = 2;
inline constexpr int kChangeMenu = 3;
inline constexpr int kSortMenu = 11;

inline constexpr int kNameField = 3;
inline constexpr int kRetryField = 4;
inline constexpr std::string_view kNameTitle = "Rom name read                   ";

// A value list: opens it with the highlight on item `current` (the record's
// value, when on_values), selects until Enter or Ctrl-C, closes it. The item
// on Enter; -1 on Ctrl-C (edit_cancel set), when skipped, or for Enter on an
// empty list (which chooses nothing).
int value_list(DefineEdit& e, int menu, std::string_view title, int count, int current);

void step_category(DefineEdit& e);
void step_vcc(DefineEdit& e);
void step_vpp(DefineEdit& e);
void step_mantissa(DefineEdit& e);
void step_decade(DefineEdit& e);
void step_multiplier(DefineEdit& e);
void step_display(DefineEdit& e);
void step_retry(DefineEdit& e);

// The name, cut to 20 bytes and blank-padded (the typed text is Shift-JIS,
// whole characters only). keep_on_cancel: Ctrl-C leaves the name as it was.
void step_name(DefineEdit& e, bool keep_on_cancel);

}  // namespace rw
