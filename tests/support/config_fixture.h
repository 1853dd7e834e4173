// Building configuration files in a temporary working directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/state/context.h"
#include "support/fixtures.h"
#include "support/message_front_end.h"
#include "support/temp_dir.h"

namespace rw::test {

// A fresh directory made the current one for the test's duration; the
// environment variables ROM and VC are unset meanwhile.
class TempWorkDir : public TempDir {
 public:
  TempWorkDir() {
    ::unsetenv("ROM");
    ::unsetenv("VC");
  }
};

inline std::string fixed(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// A catalogue line: 64 characters and CR LF.
inline std::string cfg_line(const std::string& text) { return fixed(text, 64) + "\r\n"; }

// A record line for name, category, voltages, pulse width, retry, mul, disp.
inline std::string record_text(const std::string& name, int ctg, const std::string& vcc,
                               const std::string& vpp, int tpals = 3, int kpals = 3, int retry = 25,
                               int mul = 3, int disp = 1) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%02d  0 0 %d %d %02d  %02d  %d ", ctg, tpals, kpals, retry, mul,
                disp);
  return fixed(name, 20) + buf + fixed(vcc, 7) + " " + fixed(vpp, 7);
}

struct CfgRecord {
  std::string name;
  int ctg;
  std::string vcc = "6.25V  ";
  std::string vpp = "12.5V  ";
  int tpals = 3, kpals = 3, retry = 25, mul = 3, disp = 1;
  std::string text() const {
    return record_text(name, ctg, vcc, vpp, tpals, kpals, retry, mul, disp);
  }
};

// A whole ROM.CFG: free header lines, job lines 4-8, count, current device
// and records.
inline std::string rom_cfg(const std::vector<CfgRecord>& records,
                           const CfgRecord& current = {"2764A", 4}) {
  std::string s;
  s += cfg_line("test catalogue");
  s += cfg_line("");
  s += cfg_line("");
  s += cfg_line("");
  s += cfg_line("00000000");
  s += cfg_line("111000");
  s += cfg_line("4 4 0 00000000 00008000 00000000");
  s += cfg_line("OUT.HEX");
  s += cfg_line("IN.HEX");
  s += cfg_line("");
  char count[16];
  std::snprintf(count, sizeof count, "%03zu", records.size());
  s += cfg_line(std::string("count ") + count);
  s += cfg_line(current.text());
  for (const auto& r : records) s += cfg_line(r.text());
  return s;
}

inline std::string vc_line(const std::string& keyword, const std::string& name, int code,
                           int code2 = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%-8s   %-7s %04d %04d  ", keyword.c_str(), name.c_str(), code,
                code2);
  return fixed(buf, 30) + "\r\n";
}

inline std::string vc_cfg(const std::vector<std::string>& lines) {
  char count[8];
  std::snprintf(count, sizeof count, "%03zu\r\n", lines.size());
  std::string s = count;
  for (const auto& l : lines) s += l;
  return s;
}

inline std::vector<std::string> default_vc_lines() {
  return {vc_line("VCCROM", "5V", 50), vc_line("VCCROM", "6.25V", 63), vc_line("VCCROM", "6V", 60),
          vc_line("VPPROM", "12.5V", 125, 125), vc_line("VPPROM", "21V", 210, 210)};
}

inline void write_file(const std::filesystem::path& p, const std::string& content) {
  std::ofstream f(p, std::ios::binary);
  f << content;
}

inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// A context with a recording front end and a scripted console.
struct CfgContext {
  explicit CfgContext(Program p = Program::romwriter_tty) : cx(p) {
    cx.fe = &fe;
    cx.console = &console;
  }
  Context cx;
  MessageFrontEnd fe;
  ScriptConsole console;
};

}  // namespace rw::test
