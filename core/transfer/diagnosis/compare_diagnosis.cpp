#include "core/transfer/diagnosis/compare_diagnosis.h"

#include "core/base/services/front_end.h"
#include "core/base/state/context.h"
#include "core/board/part_datasheet.h"
#include "core/transfer/diagnosis/line_diagnosis.h"

namespace rw {

namespace {

// The part's address lines: as many as its highest device address has bits.
int address_lines(const DeviceSetup& setup) {
  int lines = 0;
  for (uint32_t top = static_cast<uint32_t>(setup.max_ad); top != 0; top >>= 1) ++lines;
  return lines;
}

}  // namespace

std::vector<std::string> compare_diagnosis(const Context& cx) {
  const CompareLog& log = cx.media.compare;
  const std::vector<ReadDifference> differences = log.differences();
  const DeviceSetup& setup = cx.device.setup;
  const JobParams& job = cx.job;
  DiagnosisInput in;
  in.differences = differences;
  in.wanted = [&log](int32_t a) { return log.wanted(a); };
  in.data_width = setup.width == 1 ? 16 : 8;
  in.address_width = address_lines(setup);
  in.pins = part_datasheet(setup.sheet).pins;
  // A mode that puts one byte of each read element on an 8-bit part: the
  // part holds that lane of the image.
  if (job.elmnt_wt == 1 && job.elmnt_rd > 1 && job.almnt[0] >= 0) {
    in.lane = job.almnt[0];
    in.lanes = job.elmnt_rd;
    in.lane_wanted = [&log](int lane, int32_t a) { return log.lane(lane, a); };
  }
  return diagnose_differences(in);
}

void post_compare_diagnosis(Context& cx) {
  for (const std::string& s : compare_diagnosis(cx))
    cx.fe->fe_note("Diagnosis: " + s, Tone::normal);
}

}  // namespace rw
