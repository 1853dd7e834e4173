/*
 * Turns a medium code into the callback that the transfer engine runs and the last address that
 * the medium can hold. The engine reads both from the context, so callback and limit must be set
 * together: maxad1b for a source, Maxad1b_wt for a sink, both inclusive. A result of 0 means
 * bound; -1 means that the code or the device was refused.
 */
#include "core/transfer/media_binding.h"

#include "core/device/category_table.h"
#include "core/device/device_select.h"
#include "core/job/context.h"
#include "core/transfer/binary_media.h"
#include "core/transfer/intel_hex.h"
#include "core/transfer/media_codes.h"
#include "core/transfer/media_messages.h"
#include "core/transfer/memory_media.h"
#include "core/transfer/rom_media.h"
#include "core/transfer/srecord.h"
#include "core/transfer/verify_dump.h"

namespace rw {

namespace {

constexpr int32_t kFileLimit = 0x3FFFFFFF;

int refuse(Context& cx, const char* text) {
  post(cx, text, Tone::alert);
  cx.job.job_error = -1;
  return -1;
}

}  // namespace

// On -1 the limit is left alone here, but for a rom the reader is already replaced, so a non-null
// reader does not prove that binding succeeded.
int bind_read_medium(Context& cx, int16_t code) {
  JobParams& job = cx.job;
  MediaState& m = cx.media;
  switch (read_medium(cx, code)) {
    case Medium::binary:
      m.reader = binary_rd;
      job.maxad1b = kFileLimit;
      return 0;
    case Medium::sformat:
      m.reader = sfmt_rd;
      job.maxad1b = kFileLimit;
      return 0;
    case Medium::memory:
      m.reader = memory_rd;
      // Addresses count from 0: a buffer of 10000h bytes ends at FFFFh.
      job.maxad1b = job.mem_size - 1;
      return 0;
    case Medium::ihex:
      // The three Intel hex forms share one reader and differ here in the limit alone.
      m.reader = ihex_rd;
      job.maxad1b = 0xFFFF;
      return 0;
    case Medium::ihex_seg:
      m.reader = ihex_rd;
      job.maxad1b = 0xFFFFF;
      return 0;
    case Medium::ihex32:
      m.reader = ihex_rd;
      job.maxad1b = kFileLimit;
      return 0;
    case Medium::rom:
      m.reader = rom_rd;
      // A refusal ("This rom type is not exist") ends the question here.
      if (algorithm_select(cx, 1) < 0) return -1;
      // Read after algorithm_select has accepted, because the limit comes from the device setup.
      job.maxad1b = maxad1b_of(cx.device.setup);
      return 0;
    default:
      return refuse(cx, "Read file format input error");
  }
}

int bind_write_medium(Context& cx, int16_t code) {
  JobParams& job = cx.job;
  MediaState& m = cx.media;
  switch (write_medium(cx, code)) {
    case Medium::binary:
      m.writer = binary_wt;
      job.Maxad1b_wt = kFileLimit;
      return 0;
    case Medium::sformat:
      m.writer = sfmt_wt;
      job.Maxad1b_wt = kSrecWriteLimit;
      return 0;
    case Medium::memory:
      m.writer = memory_wt;
      job.Maxad1b_wt = job.mem_size - 1;
      return 0;
    case Medium::ihex:
      m.writer = ihex_wt;
      // The extension type and the limit belong together: 0 goes with FFFFh, 2 with FFFFFh and 4
      // with kFileLimit.
      job.ihex_ext_type = 0;
      job.Maxad1b_wt = 0xFFFF;
      return 0;
    case Medium::ihex_seg:
      m.writer = ihex_wt;
      job.ihex_ext_type = 2;
      job.Maxad1b_wt = 0xFFFFF;
      return 0;
    case Medium::ihex32:
      m.writer = ihex_wt;
      job.ihex_ext_type = 4;
      job.Maxad1b_wt = kFileLimit;
      return 0;
    case Medium::rom:
      m.writer = rom_wt;
      if (algorithm_select(cx, 1) < 0) return -1;
      job.Maxad1b_wt = maxad1b_of(cx.device.setup);
      return 0;
    case Medium::rom_verify:
      m.writer = rom_vf;
      if (algorithm_select(cx, 1) < 0) return -1;
      job.Maxad1b_wt = maxad1b_of(cx.device.setup);
      return 0;
    case Medium::memory_verify:
      m.writer = memory_vf;
      job.Maxad1b_wt = job.mem_size - 1;
      return 0;
    case Medium::hexdump:
      m.writer = hexdump_wt;
      job.Maxad1b_wt = kFileLimit;
      return 0;
    default:
      return refuse(cx, "Write file format input error");
  }
}

// Does not select the device, so its setup must already be in place when a rom is verified. A code
// that is neither verify medium keeps the writer and limit bound before, and the result is 0 then
// too.
int bind_verify_medium(Context& cx, int16_t code) {
  switch (verify_medium(cx, code)) {
    case Medium::rom_verify:
      cx.media.writer = rom_vf;
      cx.job.Maxad1b_wt = maxad1b_of(cx.device.setup);
      break;
    case Medium::memory_verify:
      cx.media.writer = memory_vf;
      cx.job.Maxad1b_wt = cx.job.mem_size - 1;
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace rw
