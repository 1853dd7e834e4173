// The data of the whole records in a piece of an Intel hex or S-record file
// that a writer of this program wrote: the bytes of every data record (Intel
// hex type 00; S1, S2, S3) that ends with its line end inside the piece, in
// file order. The piece starts at the beginning of a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rw {

void whole_record_data(const uint8_t* p, std::size_t n, std::vector<uint8_t>& out);

}  // namespace rw
