/*
 * Turns table rows and menu items into Shift-JIS; an item's fixed text is copied without
 * conversion.
 */
#include "core/base/text/labels.h"

#include "core/base/text/sjis.h"

namespace rw {

std::string label_text(Lang lang, Label id) { return sjis(label_utf8(lang, id)); }

std::string item_text(Lang lang, const ItemText& item) {
  return item.label != Label::count_ ? label_text(lang, item.label) : std::string(item.fixed);
}

}  // namespace rw
