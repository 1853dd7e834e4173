// The image file that keeps the contents of the simulated socket between
// runs: plain binary, one byte per byte address (a word-wide part's even
// byte is its low byte D0-D7).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rw {

class WriteSeam;

// The contents of a part of `size` bytes: the file's bytes when it holds
// exactly that many, else a blank (all FFh) part.
std::vector<uint8_t> sim_image_load(const std::string& path, std::size_t size);

// Why the image file at path cannot be taken as the contents of a part of
// `size` bytes: it holds another number of bytes, or it exists and cannot
// be read. Empty when it can (a file that is not there is a blank part).
std::string sim_image_refusal(const std::string& path, std::size_t size);

// Writes a new file beside path, syncs it and renames it over path, so that
// an interrupted write never leaves a damaged image. Returns false on
// failure, the system's reason in *error_number when given.
bool sim_image_save(const std::string& path, const std::vector<uint8_t>& contents,
                    WriteSeam* seam = nullptr, int* error_number = nullptr);

}  // namespace rw
