// Fixtures of the fault tests: romwriter_tty run as a program in a copy of
// the example workspace (tests/tty/tty_run.h), a snapshot of every file of
// the workspace to prove which files a run changed, and small image makers.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tty/tty_run.h"

namespace rw::test {

// Every regular file below the workspace, by relative name, with its bytes.
using Snapshot = std::map<std::string, std::string>;

inline Snapshot snapshot(const Workspace& ws) {
  Snapshot s;
  for (const auto& e : std::filesystem::recursive_directory_iterator(ws.dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream f(e.path(), std::ios::binary);
    s[std::filesystem::relative(e.path(), ws.dir).string()] = {std::istreambuf_iterator<char>(f),
                                                               {}};
  }
  return s;
}

// The names of the files that differ between two snapshots (new, gone or
// changed), less the ones a run may change.
inline std::set<std::string> changed_files(const Snapshot& before, const Snapshot& after,
                                           const std::set<std::string>& allowed = {}) {
  std::set<std::string> out;
  for (const auto& [name, bytes] : before) {
    auto it = after.find(name);
    if (it == after.end() || it->second != bytes) out.insert(name);
  }
  for (const auto& [name, bytes] : after) {
    if (before.find(name) == before.end()) out.insert(name);
  }
  for (const auto& a : allowed) out.erase(a);
  return out;
}

inline int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// n bytes of a pattern that is never all FFh and differs between seeds.
inline std::string image_bytes(std::size_t n, unsigned seed = 0) {
  std::string s(n, '\0');
  for (std::size_t a = 0; a < n; ++a) {
    s[a] = static_cast<char>(((a * 7) ^ (a >> 8) ^ (seed * 0x35)) & 0xFF);
  }
  return s;
}

// Intel hex records (CR LF) of bytes from address 0, 16 to a record.
inline std::string intel_hex_of(const std::string& bytes, bool end_record = true) {
  std::string out;
  char buf[16];
  for (std::size_t a = 0; a < bytes.size(); a += 16) {
    const std::size_t n = std::min<std::size_t>(16, bytes.size() - a);
    unsigned sum = static_cast<unsigned>(n + ((a >> 8) & 0xFF) + (a & 0xFF));
    std::snprintf(buf, sizeof buf, ":%02X%04X00", static_cast<unsigned>(n),
                  static_cast<unsigned>(a & 0xFFFF));
    out += buf;
    for (std::size_t i = 0; i < n; ++i) {
      const auto b = static_cast<unsigned char>(bytes[a + i]);
      sum += b;
      std::snprintf(buf, sizeof buf, "%02X", b);
      out += buf;
    }
    std::snprintf(buf, sizeof buf, "%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
    out += buf;
  }
  if (end_record) out += ":00000001FF\r\n";
  return out;
}

// S1 records (CR LF) of bytes from address 0 and an S9 record.
inline std::string srecord_of(const std::string& bytes, bool end_record = true) {
  std::string out;
  char buf[16];
  for (std::size_t a = 0; a < bytes.size(); a += 16) {
    const std::size_t n = std::min<std::size_t>(16, bytes.size() - a);
    unsigned sum = static_cast<unsigned>(n + 3 + ((a >> 8) & 0xFF) + (a & 0xFF));
    std::snprintf(buf, sizeof buf, "S1%02X%04X", static_cast<unsigned>(n + 3),
                  static_cast<unsigned>(a & 0xFFFF));
    out += buf;
    for (std::size_t i = 0; i < n; ++i) {
      const auto b = static_cast<unsigned char>(bytes[a + i]);
      sum += b;
      std::snprintf(buf, sizeof buf, "%02X", b);
      out += buf;
    }
    std::snprintf(buf, sizeof buf, "%02X\r\n", (~sum) & 0xFF);
    out += buf;
  }
  if (end_record) out += "S9030000FC\r\n";
  return out;
}

}  // namespace rw::test
