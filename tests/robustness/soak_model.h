// What the soak expects: a model of one transfer (window, read elements,
// alignment map, sink limit) written from the rules of the job, and readers
// of the files the program writes (binary, Intel hex in its three variants,
// S-record) into address -> byte maps.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rw::test {

using ByteMap = std::map<int32_t, uint8_t>;

struct Mode {
  const char* text;        // as typed at "Almnt = "
  int rd, wt;              // element sizes
  std::array<int, 4> map;  // almnt
};

// The named modes and one raw code.
inline const std::vector<Mode>& soak_modes() {
  static const std::vector<Mode> modes = {
      {"A", 1, 1, {0, -1, -1, -1}},  {"B", 2, 2, {0, 1, -1, -1}},
      {"C", 2, 2, {1, 0, -1, -1}},   {"D0", 2, 1, {0, -1, -1, -1}},
      {"D1", 2, 1, {1, -1, -1, -1}}, {"E0", 4, 2, {0, 1, -1, -1}},
      {"E1", 4, 2, {2, 3, -1, -1}},  {"F0", 4, 2, {1, 0, -1, -1}},
      {"F1", 4, 2, {3, 2, -1, -1}},  {"G0", 4, 1, {0, -1, -1, -1}},
      {"G1", 4, 1, {1, -1, -1, -1}}, {"G2", 4, 1, {2, -1, -1, -1}},
      {"G3", 4, 1, {3, -1, -1, -1}}, {"H0", 1, 2, {0, -1, -1, -1}},
      {"H1", 1, 2, {-1, 0, -1, -1}}, {"114030", 1, 4, {-1, -1, -1, 0}},
  };
  return modes;
}

// A source: its bytes by address (contiguous from 0 up to end) and the
// highest address its medium accepts.
struct Source {
  const std::vector<uint8_t>* bytes;
  int32_t maxad1b;
};

// One sink byte the transfer produces: a value, or nullopt for a hole.
using SinkUnits = std::map<int32_t, std::optional<uint8_t>>;

// The units the engine hands the sink, by sink address, for the window
// top/total/ofst and the mode; sink addresses outside 0..sink_limit dropped.
inline SinkUnits model_transfer(const Source& src, const Mode& m, int32_t top, int32_t total,
                                int32_t ofst, int32_t sink_limit) {
  SinkUnits out;
  const int32_t mask = m.rd - 1;
  if (total & mask) total = total - (total & mask) + m.rd;
  if (int64_t{top} + total > int64_t{src.maxad1b} + 1) total = src.maxad1b + 1 - top;
  const int32_t end = static_cast<int32_t>(src.bytes->size());  // data ends here
  const int32_t avail = std::min(total, end - top);
  if (avail <= 0) return out;
  const int32_t elements = (avail + m.rd - 1) / m.rd;
  for (int32_t e = 0; e < elements; ++e) {
    for (int k = 0; k < m.wt; ++k) {
      const int64_t w = int64_t{e} * m.wt + ofst + k;
      if (w < 0 || w > sink_limit) continue;
      const int a = m.map[static_cast<std::size_t>(k)];
      std::optional<uint8_t> v;
      if (a >= 0 && e * m.rd + a < avail) {
        v = (*src.bytes)[static_cast<std::size_t>(top + e * m.rd + a)];
      }
      out[static_cast<int32_t>(w)] = v;
    }
  }
  return out;
}

// True when the transfer loses data the operator asked for: a data byte of
// the window that maps beyond sink_limit, a data byte that the source
// medium's limit cut from the window, or no data byte in the window at all.
// The engine then reports it and the run counts as failed.
inline bool model_loses_data(const Source& src, const Mode& m, int32_t top, int32_t total,
                             int32_t ofst, int32_t sink_limit) {
  const int32_t mask = m.rd - 1;
  int64_t asked = total;
  if (asked & mask) asked = asked - (asked & mask) + m.rd;
  int64_t cut = asked;
  if (top + cut > int64_t{src.maxad1b} + 1) cut = int64_t{src.maxad1b} + 1 - top;
  const int64_t end = static_cast<int64_t>(src.bytes->size());
  if (std::min(asked, end - top) > cut) return true;  // cut off by the source limit
  const int64_t avail = std::min(cut, end - top);
  if (avail <= 0) return true;
  bool any = false;
  for (int64_t e = 0; e < (avail + m.rd - 1) / m.rd; ++e) {
    for (int k = 0; k < m.wt; ++k) {
      const int a = m.map[static_cast<std::size_t>(k)];
      if (a < 0 || e * m.rd + a >= avail) continue;
      any = true;
      if (e * m.wt + ofst + k > sink_limit) return true;
    }
  }
  return !any;
}

// A device or buffer sink: holes keep what is there.
inline void apply(std::vector<uint8_t>& image, const SinkUnits& units) {
  for (const auto& [w, v] : units) {
    if (v && w < static_cast<int32_t>(image.size())) image[static_cast<std::size_t>(w)] = *v;
  }
}

// What a text file sink must hold: every unit, a hole written as FFh.
inline ByteMap bytes_of(const SinkUnits& units) {
  ByteMap m;
  for (const auto& [w, v] : units) m[w] = v ? *v : uint8_t{0xFF};
  return m;
}

// A binary file sink: FFh from 0 up to the last unit, holes FFh.
inline std::string binary_of(const SinkUnits& units) {
  if (units.empty()) return {};
  std::string s(static_cast<std::size_t>(units.rbegin()->first + 1), '\xff');
  for (const auto& [w, v] : units) {
    if (v) s[static_cast<std::size_t>(w)] = static_cast<char>(*v);
  }
  return s;
}

namespace soak_detail {
inline int hex_nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
inline std::vector<int> hex_bytes(const std::string& line, std::size_t from) {
  std::vector<int> b;
  for (std::size_t i = from; i + 1 < line.size(); i += 2) {
    const int hi = hex_nibble(line[i]);
    const int lo = hex_nibble(line[i + 1]);
    if (hi < 0 || lo < 0) return {};
    b.push_back(hi * 16 + lo);
  }
  return b;
}
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(cur);
      cur.clear();
    } else if (c != '\r') {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}
}  // namespace soak_detail

// Intel hex text into a map; false on a malformed record, a bad checksum or
// a missing end record.
inline bool parse_intel_hex(const std::string& text, ByteMap& out) {
  int64_t base = 0;
  bool ended = false;
  for (const std::string& line : soak_detail::lines_of(text)) {
    if (ended || line.empty() || line[0] != ':') return false;
    const auto b = soak_detail::hex_bytes(line, 1);
    if (b.size() < 5 || b.size() != static_cast<std::size_t>(b[0]) + 5) return false;
    int sum = 0;
    for (int v : b) sum += v;
    if ((sum & 0xFF) != 0) return false;
    const int addr = b[1] * 256 + b[2];
    switch (b[3]) {
      case 0:
        for (int i = 0; i < b[0]; ++i)
          out[static_cast<int32_t>(base + addr + i)] = static_cast<uint8_t>(b[4 + i]);
        break;
      case 1:
        ended = true;
        break;
      case 2:
        base = int64_t{b[4] * 256 + b[5]} * 16;
        break;
      case 4:
        base = int64_t{b[4] * 256 + b[5]} << 16;
        break;
      default:
        break;
    }
  }
  return ended;
}

// S-records into a map; false on a malformed record, a bad checksum or a
// missing termination record.
inline bool parse_srecord(const std::string& text, ByteMap& out) {
  bool ended = false;
  for (const std::string& line : soak_detail::lines_of(text)) {
    if (ended || line.size() < 4 || line[0] != 'S') return false;
    const int t = line[1] - '0';
    const auto b = soak_detail::hex_bytes(line, 2);
    if (b.empty() || b.size() != static_cast<std::size_t>(b[0]) + 1) return false;
    int sum = 0;
    for (int v : b) sum += v;
    if ((sum & 0xFF) != 0xFF) return false;
    const int width = (t == 1 || t == 9 || t == 0 || t == 5) ? 2 : (t == 2 || t == 8) ? 3 : 4;
    int64_t addr = 0;
    for (int i = 0; i < width; ++i) addr = addr * 256 + b[static_cast<std::size_t>(1 + i)];
    if (t >= 1 && t <= 3) {
      for (std::size_t i = static_cast<std::size_t>(1 + width); i + 1 < b.size(); ++i) {
        out[static_cast<int32_t>(addr++)] = static_cast<uint8_t>(b[i]);
      }
    } else if (t >= 7) {
      ended = true;
    }
  }
  return ended;
}

}  // namespace rw::test
