// The Intel hex reader over any file, in its three variants (the input's
// first byte also picks the variant), into every kind of sink.
#include "support/reader_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static constexpr int16_t kVariants[3] = {rw::fuzz::kIhex, rw::fuzz::kIhexSeg, rw::fuzz::kIhex32};
  const int16_t code = kVariants[size > 1 ? (data[1] >> 6) % 3 : 0];
  rw::fuzz::run_reader(code, data, size);
  return 0;
}
