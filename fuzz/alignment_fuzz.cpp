// set_alignment over any text: it never reads outside the text, and a mode it
// puts in force always has a byte map the engine can index (element sizes 1,
// 2 or 4, map entries -1..3) and mappings that stay inside the element.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/base/state/context.h"
#include "core/job/alignment.h"
#include "support/fuzz_check.h"
#include "support/message_front_end.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rw::Context cx{(size > 0 && (data[0] & 1)) ? rw::Program::romwriter : rw::Program::romwriter_tty};
  rw::test::MessageFrontEnd fe;
  cx.fe = &fe;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const rw::JobParams before = cx.job;

  const int rc = rw::set_alignment(cx, text);
  FUZZ_CHECK(rc == -1 || rc == 0 || rc == 1);
  if (rc == 1) {
    FUZZ_CHECK(text.empty());
    FUZZ_CHECK(cx.job.almnt == before.almnt);
  }
  if (rc != 0) return 0;

  const rw::JobParams& j = cx.job;
  auto size_ok = [](int16_t v) { return v == 1 || v == 2 || v == 4; };
  FUZZ_CHECK(size_ok(j.elmnt_rd) && size_ok(j.elmnt_wt));
  FUZZ_CHECK(j.rom_width >= 1 && j.rom_width <= j.elmnt_rd && j.rom_width <= j.elmnt_wt);
  FUZZ_CHECK(j.elmnt_rd_msk == j.elmnt_rd - 1);
  for (int16_t a : j.almnt) FUZZ_CHECK(a >= -1 && a < j.elmnt_rd);

  const std::array<int16_t, 4> rd{0x11, 0x22, 0x33, 0x44};
  std::array<int16_t, 4> wt{-2, -2, -2, -2};
  rw::map_element(j, rd, wt);
  for (int k = 0; k < 4; ++k) {
    if (k < j.elmnt_wt) {
      FUZZ_CHECK(wt[static_cast<size_t>(k)] == -1 || wt[static_cast<size_t>(k)] >= 0x11);
    } else {
      FUZZ_CHECK(wt[static_cast<size_t>(k)] == -2);
    }
  }
  // Every sink byte of the first elements maps back into its own element.
  for (int32_t w = 0; w < 4 * j.elmnt_wt; ++w) {
    const int32_t s = rw::sink_to_source(j, w);
    if (!rw::sink_byte_is_hole(j, w)) {
      FUZZ_CHECK(s / j.elmnt_rd == w / j.elmnt_wt);
      FUZZ_CHECK(rw::element_sink_start(j, w / j.elmnt_wt) <= w);
    }
  }
  return 0;
}
