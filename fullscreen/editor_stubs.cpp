// Stand-ins for the device editor and the device chooser: they leave
// everything as it is.
#include "fullscreen/rom_define.h"
#include "fullscreen/romdef_choose.h"

namespace rw {

void rom_define(Context&, ScreenUi&) {}
int romdef_choose(Context&, ScreenUi&) { return 0; }

}  // namespace rw
