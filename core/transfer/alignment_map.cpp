#include "core/transfer/alignment_map.h"

namespace rw {

int derive_alignment(JobParams& job) {
  job.elmnt_rd_msk = static_cast<int16_t>(job.elmnt_rd - 1);

  if (job.elmnt_wt < job.rom_width || job.elmnt_rd < job.rom_width ||
      job.elmnt_rd - job.rom_width < job.rd_pos || job.elmnt_wt - job.rom_width < job.wt_pos ||
      job.invert > 1) {
    return -1;
  }
  // The engine finds the position inside an element with elmnt_rd_msk as a
  // bit mask, which only holds for element sizes 1, 2 and 4. Values that can
  // only come from a hand-edited configuration (zero or negative fields) are
  // refused as well: they would divide by zero or index outside almnt.
  auto element_size_ok = [](int16_t v) { return v == 1 || v == 2 || v == 4; };
  if (!element_size_ok(job.elmnt_rd) || !element_size_ok(job.elmnt_wt) || job.rom_width < 1 ||
      job.rd_pos < 0 || job.wt_pos < 0 || job.invert < 0) {
    return -1;
  }

  std::array<int16_t, 4> map{-1, -1, -1, -1};
  for (int k = 0; k < job.rom_width; ++k) {
    const int from = ((job.rd_pos + k) & 3) ^ job.invert;
    // Swapping the bytes of a one-byte read element would name a byte of the
    // next element (or a stale ring entry): refused.
    if (from >= job.elmnt_rd) return -1;
    map[static_cast<std::size_t>((job.wt_pos + k) & 3)] = static_cast<int16_t>(from);
  }
  job.almnt = map;
  return 0;
}

int32_t element_sink_start(const JobParams& job, int32_t e) {
  return e * job.elmnt_wt + job.ofst_wt;
}

void map_element(const JobParams& job, const std::array<int16_t, 4>& rd,
                 std::array<int16_t, 4>& wt) {
  for (int k = 0; k < job.elmnt_wt && k < 4; ++k) {
    const int16_t from = job.almnt[static_cast<std::size_t>(k)];
    wt[static_cast<std::size_t>(k)] =
        (from >= 0 && from < 4) ? rd[static_cast<std::size_t>(from)] : int16_t{-1};
  }
}

namespace {

// k = r mod elmnt_wt and e = r div elmnt_wt, both truncating; the almnt
// entry is -1 for a k outside the map (a sink address below ofst_wt).
int16_t almnt_of_sink(const JobParams& job, int32_t w, int32_t& e) {
  if (job.elmnt_wt < 1) {
    e = 0;
    return -1;
  }
  const int32_t r = w - job.ofst_wt;
  const int32_t k = r % job.elmnt_wt;
  e = r / job.elmnt_wt;
  if (k < 0 || k > 3) return -1;
  return job.almnt[static_cast<std::size_t>(k)];
}

}  // namespace

int32_t sink_to_source(const JobParams& job, int32_t w) {
  int32_t e = 0;
  const int16_t a = almnt_of_sink(job, w, e);
  return e * job.elmnt_rd + a;
}

bool sink_byte_is_hole(const JobParams& job, int32_t w) {
  int32_t e = 0;
  return almnt_of_sink(job, w, e) < 0;
}

}  // namespace rw
