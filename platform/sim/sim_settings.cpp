/*
 * Turns a settings text into SimSettings, one key=value pair at a time. parse_sim_settings() cuts
 * the text at separators and hands each pair to apply(), which picks the key and checks the value
 * with the small parsers. A false from any of them puts the pair into the returned list, and the
 * next pair is still tried. Pairs take effect from left to right: a repeated simple key overwrites
 * the earlier one, while stuck, weak and line faults are appended.
 */
#include "platform/sim/sim_settings.h"

#include <charconv>

#include "platform/sim/sim_image_name.h"

namespace rw {

namespace {

// The whole text must be digits: from_chars takes no 0x prefix, and p == end refuses a tail as in
// 12G. A minus sign does get through, so callers check the range.
bool parse_hex(std::string_view text, int64_t& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value, 16);
  return ec == std::errc() && p == end;
}

// An unknown word leaves the flag as it was.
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

// value may be overwritten even when the result is false, as for 120 with a max of 99, so a caller
// must drop it then.
bool parse_decimal(std::string_view text, int max, int& value) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value, 10);
  return !text.empty() && ec == std::errc() && p == end && value >= 0 && value <= max;
}

// "D3" or "A12" (the letter given), the line in range.
bool parse_line(std::string_view text, char letter, int lines, int& line) {
  return !text.empty() && text[0] == letter && parse_decimal(text.substr(1), lines - 1, line);
}

// The line faults: "Dn:V", "An:V", "N", "Di:Dj".
bool parse_line_fault(std::string_view key, std::string_view value, SimLineFault& f) {
  const std::size_t colon = value.find(':');
  // Without a colon, left is the whole value and right is empty. The parsers refuse an empty text,
  // so the kinds that need two halves fail on it.
  const std::string_view left = value.substr(0, colon);
  const std::string_view right =
      colon == std::string_view::npos ? std::string_view() : value.substr(colon + 1);
  if (key == "open_pin") {
    f.kind = SimLineFault::Kind::open_pin;
    // Pins count from 1. Whether the package has that many is found out only in SimSocket::wire().
    return colon == std::string_view::npos && parse_decimal(value, 99, f.first) && f.first > 0;
  }
  if (key == "swapped_data") {
    f.kind = SimLineFault::Kind::swapped_data;
    return parse_line(left, 'D', 16, f.first) && parse_line(right, 'D', 16, f.second) &&
           f.first != f.second;
  }
  const bool data = key == "stuck_data";
  if (!data && key != "stuck_addr") return false;
  f.kind = data ? SimLineFault::Kind::stuck_data : SimLineFault::Kind::stuck_address;
  // Accepts D0-D15 or A0-A19, and 0 or 1 as the level.
  return parse_line(left, data ? 'D' : 'A', data ? 16 : 20, f.first) &&
         parse_decimal(right, 1, f.second);
}

bool apply(std::string_view key, std::string_view value, SimSettings& s) {
  int64_t a = 0;
  int64_t b = 0;
  if (key == "image") {
    // Part number 1 serves only for this check; the name is stored as given, with its number field
    // still in it.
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
    // Switching a mode off counts only while that mode is in force: exact=1 fast=0 stays exact,
    // exact=1 exact=0 returns to standard.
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
    // Parsed as unsigned 32 bits, so a minus sign or 4294967296 is refused instead of wrapping.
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
    // The part number is cut off first, because parse_pair() would refuse the tail: 1F:00@2 gives
    // part 2, then the pair 1F:00. Without @ the part stays 0, which means every part; @0 itself
    // is refused.
    const std::size_t at = value.find('@');
    if (at != std::string_view::npos) {
      const std::string_view p = value.substr(at + 1);
      auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), part, 10);
      if (p.empty() || ec != std::errc() || end != p.data() + p.size() || part < 1) return false;
      value = value.substr(0, at);
    }
    // These limits make the narrowing casts below lossless.
    if (!parse_pair(value, a, b) || a < 0 || a > 0x7FFFFFFF || b < 0 || b > 0xFF) return false;
    s.stuck.push_back({static_cast<int32_t>(a), static_cast<uint8_t>(b), part});
    return true;
  }
  if (key == "stuck_data" || key == "stuck_addr" || key == "open_pin" || key == "swapped_data") {
    SimLineFault f;
    f.setting = std::string(key) + "=" + std::string(value);
    if (!parse_line_fault(key, value, f)) return false;
    s.lines.push_back(std::move(f));
    return true;
  }
  if (key == "weak") {
    // Both halves are hexadecimal, so weak=100:10 asks for 16 pulses.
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
    // Separators at the end of the text leave nothing to cut, and no empty pair is reported.
    if (j == i) break;
    const std::string_view pair = text.substr(i, j - i);
    // The first = splits the pair, so a value may contain another one.
    const std::size_t eq = pair.find('=');
    if (eq == std::string_view::npos || !apply(pair.substr(0, eq), pair.substr(eq + 1), settings)) {
      problems.push_back(std::string(pair));
    }
    i = j;
  }
  return problems;
}

}  // namespace rw
