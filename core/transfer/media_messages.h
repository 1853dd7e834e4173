// Message lines of the media and the engine. Each program has its own text
// for most of them (romwriter_tty prints them as they are, mostly with " \n").
#pragma once

#include <string_view>

#include "core/job/context.h"
#include "core/job/front_end.h"

namespace rw {

inline void post_message(Context& cx, std::string_view rw_text, std::string_view tty_text,
                         Tone tone) {
  if (cx.fe != nullptr) cx.fe->fe_msg(cx.tty() ? tty_text : rw_text, tone);
}

inline void post_alert(Context& cx, std::string_view rw_text, std::string_view tty_text) {
  post_message(cx, rw_text, tty_text, Tone::alert);
}

}  // namespace rw
