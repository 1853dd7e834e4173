#include "core/job/alignment.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/base/services/front_end.h"
#include "core/base/services/message.h"
#include "core/base/state/context.h"
#include "core/base/text/upper_case.h"

namespace rw {

namespace {

// The help lines of the named modes, in the order a to h.
constexpr std::array<std::string_view, 8> kModeHelp{
    "a: 8bit mpu   8bit  ",
    "b: 16bit mpu  16bit rom ",
    "c: 16bit mpu  16bit rom (invert) ",
    "d0-1: 16bit mpu  8bit rom",
    "e0-1: 32bit mpu  16bit rom",
    "f0-1: 32bit mpu  16bit rom (invert)",
    "g0-3: 32bit mpu  8bit rom",
    "h0-2: 16bit mpu  8bit rom (to mem)",
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The six-digit code of a mode letter and its digit n, or an empty string
// when the second character is not one the letter takes.
std::string mode_code(char letter, char second) {
  const int n = is_digit(second) ? second - '0' : -1;
  switch (letter) {
    case 'A':
      return "111000";
    case 'B':
      return "222000";
    case 'C':
      return "222001";
    case 'D':
      if (n < 0 || n > 1) return {};
      return std::string("121") + static_cast<char>('0' + n) + "00";
    case 'E':
      if (n < 0 || n > 1) return {};
      return std::string("242") + static_cast<char>('0' + 2 * n) + "00";
    case 'F':
      if (n < 0 || n > 1) return {};
      return std::string("242") + static_cast<char>('0' + 2 * n) + "01";
    case 'G':
      if (n < 0 || n > 3) return {};
      return std::string("141") + static_cast<char>('0' + n) + "00";
    case 'H':
      if (n < 0 || n > 1) return {};
      return std::string("1120") + static_cast<char>('0' + n) + "0";
    default:
      return {};
  }
}

// How many lanes a letter picks among (its digits 0 to n-1); 0 for one
// that takes no digit.
int lanes_of(char letter) {
  if (!mode_code(letter, '\0').empty()) return 0;
  int n = 0;
  while (n < 10 && !mode_code(letter, static_cast<char>('0' + n)).empty()) ++n;
  return n;
}

}  // namespace

AlignmentName alignment_name(const std::string& digits) {
  for (char letter = 'A'; letter <= 'H'; ++letter) {
    const int lanes = lanes_of(letter);
    if (lanes == 0) {
      if (mode_code(letter, '\0') == digits) return {std::string(1, letter), 0};
      continue;
    }
    for (int n = 0; n < lanes; ++n) {
      if (mode_code(letter, static_cast<char>('0' + n)) == digits)
        return {std::string(1, letter) + static_cast<char>('0' + n), lanes};
    }
  }
  return {};
}

namespace {

// The six digits and what derives from them, kept while a new code is tried.
struct AlignmentValues {
  int16_t rom_width, elmnt_rd, elmnt_rd_msk, elmnt_wt, rd_pos, wt_pos, invert;
  std::array<int16_t, 4> almnt;
};

AlignmentValues alignment_values(const JobParams& j) {
  return {j.rom_width, j.elmnt_rd, j.elmnt_rd_msk, j.elmnt_wt,
          j.rd_pos,    j.wt_pos,   j.invert,       j.almnt};
}

void restore(JobParams& j, const AlignmentValues& v) {
  j.rom_width = v.rom_width;
  j.elmnt_rd = v.elmnt_rd;
  j.elmnt_rd_msk = v.elmnt_rd_msk;
  j.elmnt_wt = v.elmnt_wt;
  j.rd_pos = v.rd_pos;
  j.wt_pos = v.wt_pos;
  j.invert = v.invert;
  j.almnt = v.almnt;
}

int try_alignment(Context& cx, std::string& text);

}  // namespace

// A refused code leaves the values in force as they were, so that neither
// the job nor the saved configuration keeps half of it.
int set_alignment(Context& cx, std::string text) {
  const AlignmentValues before = alignment_values(cx.job);
  const int r = try_alignment(cx, text);
  if (r < 0) restore(cx.job, before);
  return r;
}

namespace {

int try_alignment(Context& cx, std::string& text) {
  if (text.empty()) {
    for (std::string_view line : kModeHelp) post(cx, {line, LineEnd::newline}, Tone::normal);
    return 1;
  }

  const char letter = upper_char(text[0]);
  if (letter >= 'A' && letter <= 'H') {
    const char second = text.size() > 1 ? text[1] : '\0';
    const std::string code = mode_code(letter, second);
    if (code.empty()) {
      post(cx, "almnt error", Tone::normal);
      return -1;
    }
    if (text.size() < code.size()) text.resize(code.size());
    text.replace(0, code.size(), code);
  }

  // A raw code: six digit characters, anything after them ignored.
  if (text.size() < 6) return -1;
  for (int i = 0; i < 6; ++i) {
    if (!is_digit(text[static_cast<std::size_t>(i)])) return -1;
  }

  JobParams& job = cx.job;
  auto digit = [&text](int i) {
    return static_cast<int16_t>(text[static_cast<std::size_t>(i)] - '0');
  };
  job.rom_width = digit(0);
  job.elmnt_rd = digit(1);
  job.elmnt_wt = digit(2);
  job.rd_pos = digit(3);
  job.wt_pos = digit(4);
  job.invert = digit(5);

  auto in_range = [](int16_t v) { return v >= 1 && v <= 4; };
  if (!in_range(job.rom_width) || !in_range(job.elmnt_rd) || !in_range(job.elmnt_wt)) {
    job.elmnt_rd_msk = static_cast<int16_t>(job.elmnt_rd - 1);
    return -1;
  }
  return derive_alignment(job);
}

}  // namespace

}  // namespace rw
