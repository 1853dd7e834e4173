// The two figures the summary of a transfer gives for the data that reached
// the sink: the 16-bit sum of the bytes and the CRC-32 of IEEE 802.3
// (reflected polynomial EDB88320h, initial value and final XOR FFFFFFFFh;
// the figure zlib, cksum -a crc32b and srec_cat -crc32-l-e give), taken
// from libdeflate's crc32 (carry-less multiply where the processor has it).
#pragma once

#include <cstddef>
#include <cstdint>

namespace rw {

class DataChecksums {
 public:
  void add(const uint8_t* p, std::size_t n);
  uint16_t sum16() const { return sum_; }
  uint32_t crc32() const { return crc_; }

 private:
  uint32_t crc_ = 0;  // the running value (pre- and post-inverted inside libdeflate_crc32)
  uint16_t sum_ = 0;
};

// A file's own figures as the program read it: its size and the sums of its
// bytes as they are on the disk (a text file with its line ends).
struct FileFigures {
  int64_t bytes = 0;
  DataChecksums sums;
};

}  // namespace rw
