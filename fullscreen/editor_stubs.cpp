// Stand-ins for the editors and the device chooser: they leave everything
// as it is.
#include "fullscreen/hex_editor.h"
#include "fullscreen/rom_define.h"
#include "fullscreen/romdef_choose.h"

namespace rw {

void hex_editor(Context&, ScreenUi&) {}
void rom_define(Context&, ScreenUi&) {}
int romdef_choose(Context&, ScreenUi&) { return 0; }

}  // namespace rw
