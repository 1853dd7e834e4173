// The two menus of the catalogue: the device editor's list of every record
// (menu 1) and the chooser's list of the displayed records (menu 2). Their
// item texts read the records from the open ROM.CFG.
#pragma once

#include <string>

namespace rw {

struct Context;
struct ScreenUi;

inline constexpr const char* kDeviceListTitle =
    "  Rom name        Category      Vcc   Vpp    Pw    Retry Mul Disp";
inline constexpr const char* kChooserTitle =
    "  Rom name        Category      Vcc   Vpp    Pw    Retry Mul";

// Menu 1: item i is the device line text of record i.
void device_list_items(Context& cx, ScreenUi& ui);
// Menu 2: item i is the chooser's line text of displayed entry i.
void chooser_items(Context& cx, ScreenUi& ui);

}  // namespace rw
