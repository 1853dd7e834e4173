/*
 * Carries the job's values between memory and five fixed-column header lines of the catalogue
 * file. Loading reads all five lines and checks their digits before the first value reaches the
 * job, so a refused line leaves the job as it was. Saving builds each line in the columns that
 * loading expects, so a column changed on one side has to change on the other. Both directions
 * open the catalogue first and close it on each way out.
 */
#include "core/job/job_config.h"

#include <array>
#include <string>

#include "core/base/services/console.h"
#include "core/base/state/context.h"
#include "core/base/text/hex_text.h"
#include "core/device/romdef_change.h"
#include "core/device/romdef_file.h"
#include "core/job/alignment.h"
#include "core/transfer/media/media_binding.h"

namespace rw {

namespace {

constexpr int kLockLine = 4;
constexpr int kAlignLine = 5;
constexpr int kMediaLine = 6;
constexpr int kWriteNameLine = 7;
constexpr int kReadNameLine = 8;
constexpr std::size_t kStoredNameMax = 63;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Without a blank, find gives npos and substr takes the whole text; a line that starts with a
// blank gives an empty name.
std::string name_of(const std::string& text) { return text.substr(0, text.find(' ')); }

// Takes at most eight characters from col on. The caller's value is set only when hstol accepts
// them, and a refusal is reported here.
bool hex_field(Context& cx, const std::string& text, std::size_t col, int32_t& value) {
  int32_t v = 0;
  if (hstol(std::string_view(text).substr(col, 8), v) < 0) {
    cfg_report(cx, kMediaLine, "a hexadecimal field holds another character");
    return false;
  }
  value = v;
  return true;
}

}  // namespace

int job_load(Context& cx) {
  romdef_open(cx);
  std::array<std::string, 5> lines;  // lines 4-8
  for (int k = kLockLine; k <= kReadNameLine; ++k) {
    if (cfg_header_read(cx, k, lines[static_cast<std::size_t>(k - kLockLine)]) < 0) {
      romdef_close(cx);
      return -1;
    }
  }
  const std::string& lock = lines[0];
  const std::string& align = lines[1];
  const std::string& media = lines[2];

  // Once ok is false the later checks are skipped, so only the first malformed field is reported.
  bool ok = true;
  for (int c = 0; c < 8 && ok; ++c) {
    const char ch = lock[static_cast<std::size_t>(c)];
    if (ch != '0' && ch != '1') {
      cfg_report(cx, kLockLine, "the parameter locks are not eight digits 0 or 1");
      ok = false;
    }
  }
  for (int c = 0; c < 6 && ok; ++c) {
    if (!is_digit(align[static_cast<std::size_t>(c)])) {
      cfg_report(cx, kAlignLine, "the alignment is not six digits");
      ok = false;
    }
  }
  if (ok && !(is_digit(media[0]) && is_digit(media[2]) && is_digit(media[4]))) {
    cfg_report(cx, kMediaLine, "a medium code is not a digit");
    ok = false;
  }
  int32_t top = 0, total = 0, offset = 0;
  // The fields lie in columns 6-13, 15-22 and 24-31. The && stops at the first bad one, and the
  // zeros left in the others are never used.
  ok = ok && hex_field(cx, media, 6, top) && hex_field(cx, media, 15, total) &&
       hex_field(cx, media, 24, offset);
  if (!ok) {
    romdef_close(cx);
    return -1;
  }

  // No check follows from here on, so the job is not left half filled by a refused line.
  JobParams& job = cx.job;
  job.read_name = name_of(lines[4]);
  job.write_name = name_of(lines[3]);

  job.read_fmt = static_cast<int16_t>(media[0] - '0');
  bind_read_medium(cx, job.read_fmt);
  job.write_fmt = static_cast<int16_t>(media[2] - '0');
  bind_write_medium(cx, job.write_fmt);
  job.verify_fmt = static_cast<int16_t>(media[4] - '0');
  bind_verify_medium(cx, job.verify_fmt);
  job.top_adrs = top;
  job.total_ad_n = total;
  job.ofst_wt = offset;

  // Digits "210100" give rom_width 2, elmnt_rd 1, elmnt_wt 0, rd_pos 1, wt_pos 0 and invert 0.
  // derive_alignment works from the job alone, so it has to come after all six.
  job.rom_width = static_cast<int16_t>(align[0] - '0');
  job.elmnt_rd = static_cast<int16_t>(align[1] - '0');
  job.elmnt_wt = static_cast<int16_t>(align[2] - '0');
  job.rd_pos = static_cast<int16_t>(align[3] - '0');
  job.wt_pos = static_cast<int16_t>(align[4] - '0');
  job.invert = static_cast<int16_t>(align[5] - '0');
  derive_alignment(job);

  for (std::size_t c = 0; c < 8; ++c) job.param_lock[c] = static_cast<int16_t>(lock[c] - '0');

  romdef_close(cx);
  return 0;
}

namespace {

// Lines 4-8 of the catalogue as it is now (read again under its lock).
int write_job_lines(Context& cx) {
  // Every line to be written must already be there as a whole line, so that
  // writing one can never move or cut its neighbours.
  std::string probe;
  for (int k = kLockLine; k <= kReadNameLine; ++k) {
    if (cfg_header_read(cx, k, probe) < 0) return -1;
  }

  const JobParams& job = cx.job;
  // A name that cannot be kept is stored as empty, not cut: "a b.hex" would come back from name_of
  // as "a", which is another file.
  auto stored_name = [](const std::string& name) {
    if (name.size() > kStoredNameMax || name.find(' ') != std::string::npos) return std::string();
    return name;
  };
  // Keeps each value one column wide and acceptable to job_load: 7 gives '7', while 12 or -1 gives
  // '0'.
  auto digit = [](int v) { return (v >= 0 && v <= 9) ? static_cast<char>('0' + v) : '0'; };

  std::string media(kCfgTextLength, ' ');
  media[0] = digit(job.read_fmt);
  media[2] = digit(job.write_fmt);
  media[4] = digit(job.verify_fmt);
  media.replace(6, 8, ltohs(8, job.top_adrs));
  media.replace(15, 8, ltohs(8, job.total_ad_n));
  media.replace(24, 8, ltohs(8, job.ofst_wt));

  std::string align(kCfgTextLength, ' ');
  const std::array<int16_t, 6> a{job.rom_width, job.elmnt_rd, job.elmnt_wt,
                                 job.rd_pos,    job.wt_pos,   job.invert};
  for (std::size_t c = 0; c < a.size(); ++c) align[c] = digit(a[c]);

  std::string lock(kCfgTextLength, ' ');
  // Any lock value other than 1 is stored as 0, since job_load refuses other digits.
  for (std::size_t c = 0; c < 8; ++c) lock[c] = job.param_lock[c] == 1 ? '1' : '0';

  // Each line is tried even after another has failed; one failure is enough to make the result -1.
  int result = 0;
  if (cfg_header_write(cx, kReadNameLine, stored_name(job.read_name)) < 0) result = -1;
  if (cfg_header_write(cx, kWriteNameLine, stored_name(job.write_name)) < 0) result = -1;
  if (cfg_header_write(cx, kMediaLine, media) < 0) result = -1;
  if (cfg_header_write(cx, kAlignLine, align) < 0) result = -1;
  if (cfg_header_write(cx, kLockLine, lock) < 0) result = -1;
  return result;
}

}  // namespace

int job_save(Context& cx) {
  romdef_open(cx);
  const int result = romdef_change(cx, [&] { return write_job_lines(cx); });
  romdef_close(cx);
  return result;
}

}  // namespace rw

namespace rw {

int job_save_at_exit(Context& cx) {
  if (job_save(cx) == 0) return 0;
  const CatalogueFile& cfg = cx.device.rom_cfg;
  const std::string path = cfg.path().empty() ? std::string("ROM.CFG") : cfg.path();
  const std::string why =
      cfg.failure.empty() ? std::string("it could not be written") : cfg.failure;
  cx.console->write_error("romwriter: the job values were not saved in " + path + ": " + why +
                          "\n");
  return -1;
}

}  // namespace rw
