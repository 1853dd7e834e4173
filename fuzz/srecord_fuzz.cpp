// The S-record reader over any file, into every kind of sink.
#include "support/reader_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rw::fuzz::run_reader(rw::fuzz::kSformat, data, size);
  return 0;
}
