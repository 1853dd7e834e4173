// Fixtures of the transfer tests: a front end that records the message
// lines, a temporary working directory, alignment presets and a job runner.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/base/services/silent_front_end.h"
#include "core/base/state/context.h"
#include "core/transfer/job_files.h"
#include "core/transfer/media/media_binding.h"
#include "core/transfer/transfer.h"
#include "core/transfer/transfer_state.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace rw::test {

// One writer call as a recording sink saw it.
struct SinkCall {
  int n;
  int32_t address;
  bool final_call;
  std::vector<int16_t> units;
  bool operator==(const SinkCall&) const = default;
};

class RecordingFrontEnd : public SilentFrontEnd {
 public:
  void fe_msg(std::string_view text, Tone tone) override {
    lines.emplace_back(text);
    tones.push_back(tone);
  }
  // Details beyond the system's texts, kept apart from the messages.
  void fe_note(std::string_view text, Tone) override { notes.emplace_back(text); }
  std::vector<std::string> notes;
  bool fe_confirm(std::string_view) override { return true; }

  bool has(std::string_view text) const {
    for (const auto& l : lines) {
      if (l == text) return true;
    }
    return false;
  }
  std::vector<std::string> lines;
  std::vector<Tone> tones;
  std::vector<SinkCall> sink_calls;  // filled by record_wt
};

// A MediaWriter that records every call in the RecordingFrontEnd.
inline int16_t record_wt(Context& cx, int16_t n) {
  TransferState& ts = run_state(cx);
  SinkCall call{n, ts.wt_adrs, ts.final_call, {}};
  for (int16_t i = 0; i < n; ++i) call.units.push_back(ts.take());
  static_cast<RecordingFrontEnd*>(cx.fe)->sink_calls.push_back(call);
  return 0;
}

// One Intel hex record with its checksum (upper case, LF line end).
inline std::string ihex_record(int type, unsigned address, const std::string& data) {
  char buf[8];
  unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) + (address & 0xFF) +
                 static_cast<unsigned>(type);
  std::string out = ":";
  auto hex2 = [&](unsigned v) {
    std::snprintf(buf, sizeof buf, "%02X", v & 0xFF);
    out += buf;
  };
  hex2(static_cast<unsigned>(data.size()));
  hex2(address >> 8);
  hex2(address);
  hex2(static_cast<unsigned>(type));
  for (char ch : data) {
    hex2(static_cast<unsigned char>(ch));
    sum += static_cast<unsigned char>(ch);
  }
  hex2(0x100 - (sum & 0xFF));
  return out + "\n";
}
inline const std::string kIhexEnd = ":00000001FF\n";

inline void write_bytes(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}
inline std::string read_bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// n bytes of a recognisable pattern (seeded so that images differ).
inline std::string pattern(std::size_t n, unsigned seed = 1) {
  std::string s(n, '\0');
  uint32_t x = seed * 2654435761u + 12345u;
  for (auto& c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 16);
  }
  return s;
}

struct Alignment {
  int16_t rom_width, elmnt_rd, elmnt_wt, rd_pos, wt_pos, invert;
  std::array<int16_t, 4> almnt;
};
inline constexpr Alignment kAlignA{1, 1, 1, 0, 0, 0, {0, -1, -1, -1}};
inline constexpr Alignment kAlignB{2, 2, 2, 0, 0, 0, {0, 1, -1, -1}};
inline constexpr Alignment kAlignC{2, 2, 2, 0, 0, 1, {1, 0, -1, -1}};
inline constexpr Alignment kAlignD0{1, 2, 1, 0, 0, 0, {0, -1, -1, -1}};
inline constexpr Alignment kAlignD1{1, 2, 1, 1, 0, 0, {1, -1, -1, -1}};
inline constexpr Alignment kAlignE0{2, 4, 2, 0, 0, 0, {0, 1, -1, -1}};
inline constexpr Alignment kAlignE1{2, 4, 2, 2, 0, 0, {2, 3, -1, -1}};
inline constexpr Alignment kAlignG2{1, 4, 1, 2, 0, 0, {2, -1, -1, -1}};
inline constexpr Alignment kAlignH0{1, 1, 2, 0, 0, 0, {0, -1, -1, -1}};
inline constexpr Alignment kAlignH1{1, 1, 2, 0, 1, 0, {-1, 0, -1, -1}};
// Raw code 114030: each source byte becomes the last byte of a 4-byte element.
inline constexpr Alignment kAlignQuad{1, 1, 4, 0, 3, 0, {-1, -1, -1, 0}};

inline void set_alignment_fields(JobParams& job, const Alignment& a) {
  job.rom_width = a.rom_width;
  job.elmnt_rd = a.elmnt_rd;
  job.elmnt_wt = a.elmnt_wt;
  job.rd_pos = a.rd_pos;
  job.wt_pos = a.wt_pos;
  job.invert = a.invert;
  job.elmnt_rd_msk = static_cast<int16_t>(a.elmnt_rd - 1);
  job.almnt = a.almnt;
}

// romwriter medium codes (romwriter_tty adds 1).
namespace code {
inline constexpr int16_t binary = 0, sformat = 1, memory = 2, ihex = 3, ihex_seg = 4, ihex32 = 5,
                         rom = 6, rom_verify = 7, memory_verify = 8, hexdump = 9;
}

// A context with recording front end and console, alignment A, whole window.
struct TransferJob {
  explicit TransferJob(Program p = Program::romwriter) : cx(p) {
    cx.fe = &fe;
    cx.console = &console;
    set_alignment_fields(cx.job, kAlignA);
    cx.job.top_adrs = 0;
    cx.job.total_ad_n = kTotalAll;
    cx.job.ofst_wt = 0;
  }
  int16_t c(int16_t romwriter_code) const {
    return static_cast<int16_t>(romwriter_code + cx.rules().first_medium_code);
  }
  // Binds both media, opens the files, runs the transfer and closes them.
  int run(int16_t read_code, const std::string& read_name, int16_t write_code,
          const std::string& write_name) {
    cx.job.read_fmt = c(read_code);
    cx.job.write_fmt = c(write_code);
    cx.job.read_name = read_name;
    cx.job.write_name = write_name;
    if (bind_read_medium(cx, cx.job.read_fmt) != 0) return -2;
    if (bind_write_medium(cx, cx.job.write_fmt) != 0) return -2;
    if (open_read_file(cx) != 0 || open_write_file(cx) != 0) {
      close_job_files(cx);
      return -2;
    }
    int r = transfer(cx);
    close_job_files(cx);
    return r;
  }
  // Alerts posted so far.
  std::vector<std::string> alerts() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < fe.lines.size(); ++i) {
      if (fe.tones[i] == Tone::alert) out.push_back(fe.lines[i]);
    }
    return out;
  }

  Context cx;
  RecordingFrontEnd fe;
  ScriptConsole console;
};

}  // namespace rw::test
