#include "core/transfer/media/media_binding.h"

#include <algorithm>

#include "core/base/services/message.h"
#include "core/base/state/context.h"
#include "core/device/category_table.h"
#include "core/device/device_select.h"
#include "core/transfer/media/media_codes.h"
#include "core/transfer/media/media_table.h"

namespace rw {

namespace {

// A code outside the table: the job does not start (a refused parameter).
// The binding that an operation makes again at its end, after its passes
// ran, only repeats the message: the job did start.
int refuse(Context& cx, const char* text) {
  post(cx, text, Tone::alert);
  if (cx.outcome.passes.empty()) cx.outcome.fail(Cause::refused_parameter, text);
  cx.job.job_error = -1;
  return -1;
}

// The limit of a row for this job.
int32_t limit_of(const Context& cx, int32_t limit) {
  if (limit == kLimitMemory) return cx.job.mem_size - 1;
  if (limit == kLimitDevice) return maxad1b_of(cx.device.setup);
  return limit;
}

// A device medium selects the device's routine first; a refusal ("This rom
// type is not exist") has set job_error. -1 then.
int select_device(Context& cx, const MediumInfo& info) {
  if (info.device && algorithm_select(cx, 1) < 0) return -1;
  return 0;
}

}  // namespace

int bind_read_medium(Context& cx, int16_t code) {
  const MediumInfo& info = medium_info(read_medium(cx, code));
  if (info.reader == nullptr) return refuse(cx, "Read file format input error");
  cx.media.reader = info.reader;
  if (select_device(cx, info) < 0) return -1;
  cx.job.maxad1b = limit_of(cx, info.read_limit);
  return 0;
}

int bind_write_medium(Context& cx, int16_t code) {
  const MediumInfo& info = medium_info(write_medium(cx, code));
  if (info.writer == nullptr) return refuse(cx, "Write file format input error");
  cx.media.writer = info.writer;
  if (info.ihex_ext_type >= 0) cx.job.ihex_ext_type = info.ihex_ext_type;
  if (select_device(cx, info) < 0) return -1;
  cx.job.Maxad1b_wt = limit_of(cx, info.write_limit);
  if (info.records_limit != nullptr) {
    cx.job.Maxad1b_wt = std::min(cx.job.Maxad1b_wt, info.records_limit(cx.job.write_records));
  }
  return 0;
}

int bind_verify_medium(Context& cx, int16_t code) {
  // An unknown code is refused by the verify question itself.
  const MediumInfo& info = medium_info(verify_medium(cx, code));
  if (info.writer == nullptr) return 0;
  cx.media.writer = info.writer;
  // Unlike the write medium, a verify medium does not select the routine.
  cx.job.Maxad1b_wt = limit_of(cx, info.write_limit);
  return 0;
}

}  // namespace rw
