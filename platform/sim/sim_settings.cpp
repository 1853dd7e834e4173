#include "platform/sim/sim_settings.h"

#include <charconv>

#include "platform/sim/sim_image_name.h"

namespace rw {

namespace {

bool parse_hex(std::string_view text, int64_t& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value, 16);
  return ec == std::errc() && p == end;
}

bool parse_flag(std::string_view text, bool& flag) {
  if (text == "1" || text == "yes" || text == "on") {
    flag = true;
  } else if (text == "0" || text == "no" || text == "off") {
    flag = false;
  } else {
    return false;
  }
  return true;
}

// "A:V" with both parts hexadecimal.
bool parse_pair(std::string_view text, int64_t& a, int64_t& b) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  return parse_hex(text.substr(0, colon), a) && parse_hex(text.substr(colon + 1), b);
}

bool apply(std::string_view key, std::string_view value, SimSettings& s) {
  int64_t a = 0;
  int64_t b = 0;
  if (key == "image") {
    if (!sim_image_name(value, 1)) return false;
    s.image = std::string(value);
    return true;
  }
  if (key == "erase") return parse_flag(value, s.erase);
  if (key == "realtime") return parse_flag(value, s.realtime);
  if (key == "exact" || key == "fast") {
    bool on = false;
    if (!parse_flag(value, on)) return false;
    const Sequences asked = key == "exact" ? Sequences::exact : Sequences::fast;
    if (on) {
      s.sequences = asked;
    } else if (s.sequences == asked) {
      s.sequences = Sequences::standard;
    }
    return true;
  }
  if (key == "dq7") {
    if (value != "early" && value != "with-dq6") return false;
    s.dq7_early = value == "early";
    return true;
  }
  if (key == "socket") {
    if (value != "empty" && value != "full") return false;
    s.empty_socket = value == "empty";
    return true;
  }
  if (key == "timer") {
    if (value != "dead" && value != "ok") return false;
    s.dead_timer = value == "dead";
    return true;
  }
  if (key == "seed") {
    uint32_t v = 0;
    const char* end = value.data() + value.size();
    auto [p, ec] = std::from_chars(value.data(), end, v, 10);
    if (value.empty() || ec != std::errc() || p != end) return false;
    s.seed = v;
    return true;
  }
  if (key == "stuck") {
    // A:V, or A:V@P for the P-th part only.
    int part = 0;
    const std::size_t at = value.find('@');
    if (at != std::string_view::npos) {
      const std::string_view p = value.substr(at + 1);
      auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), part, 10);
      if (p.empty() || ec != std::errc() || end != p.data() + p.size() || part < 1) return false;
      value = value.substr(0, at);
    }
    if (!parse_pair(value, a, b) || a < 0 || a > 0x7FFFFFFF || b < 0 || b > 0xFF) return false;
    s.stuck.push_back({static_cast<int32_t>(a), static_cast<uint8_t>(b), part});
    return true;
  }
  if (key == "weak") {
    if (!parse_pair(value, a, b) || a < 0 || a > 0x7FFFFFFF || b < 1 || b > 0xFFFF) return false;
    s.weak.push_back({static_cast<int32_t>(a), static_cast<int>(b)});
    return true;
  }
  return false;
}

bool is_separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '\n'; }

}  // namespace

std::vector<std::string> parse_sim_settings(std::string_view text, SimSettings& settings) {
  std::vector<std::string> problems;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_separator(text[i])) ++i;
    std::size_t j = i;
    while (j < text.size() && !is_separator(text[j])) ++j;
    if (j == i) break;
    const std::string_view pair = text.substr(i, j - i);
    const std::size_t eq = pair.find('=');
    if (eq == std::string_view::npos || !apply(pair.substr(0, eq), pair.substr(eq + 1), settings)) {
      problems.push_back(std::string(pair));
    }
    i = j;
  }
  return problems;
}

}  // namespace rw
