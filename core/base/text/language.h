// The language of the texts the programs show. Japanese is the programs'
// own; English replaces every text that carries Japanese words with one of
// the same width on the screen. The program entry decides it once (from
// --lang=NAME or ROMW_LANG) and keeps it in the Context and the ScreenUi.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace rw {

enum class Lang : unsigned char { ja, en };

// The languages, in the order of the columns of the text table (labels.h).
inline constexpr std::size_t kLangCount = 2;

// "ja" or "en"; nothing for any other name.
std::optional<Lang> lang_by_name(std::string_view name);

// The language of a program run: the --lang option when one was given,
// else ROMW_LANG when it names a language (env may be null), else Japanese.
Lang lang_setting(std::optional<Lang> option, const char* env);

}  // namespace rw
