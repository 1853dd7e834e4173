/*
 * Chooses the language by exact, case-sensitive match, so without an option an environment value
 * of "EN" gives Japanese.
 */
#include "core/base/text/language.h"

namespace rw {

std::optional<Lang> lang_by_name(std::string_view name) {
  if (name == "ja") return Lang::ja;
  if (name == "en") return Lang::en;
  return std::nullopt;
}

Lang lang_setting(std::optional<Lang> option, const char* env) {
  if (option) return *option;
  if (env != nullptr) {
    if (const auto l = lang_by_name(env)) return *l;
  }
  return Lang::ja;
}

}  // namespace rw
