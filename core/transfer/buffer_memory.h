// The "Memory" medium: one RAM image buffer addressed by 32-bit byte
// addresses in 64 KiB pages, allocated once at start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace rw {

class BufferMemory {
 public:
  // True once buffer_alloc has obtained a block.
  bool allocated() const { return !pages_.empty(); }

 private:
  friend struct BufferAccess;
  std::vector<std::unique_ptr<uint8_t[]>> pages_;  // 64 KiB each
};

}  // namespace rw
