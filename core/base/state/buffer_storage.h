// The storage of the "Memory" medium: one RAM image buffer addressed by
// 32-bit byte addresses in 64 KiB pages. It is obtained once at start-up by
// buffer_alloc (core/transfer/buffer_memory.h), which sizes it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace rw {

struct Context;

class BufferMemory {
 public:
  static constexpr int32_t kPageSize = 0x10000;
  static constexpr int32_t kReserve = 0x4000;  // left free for the rest of the program

  // True once buffer_alloc has obtained a block (possibly of no pages).
  bool allocated() const { return allocated_; }
  int32_t page_count() const { return static_cast<int32_t>(pages_.size()); }

  // Byte at a; outside the allocated pages FFh (never touches other memory).
  uint8_t get(int32_t a) const {
    uint32_t page = static_cast<uint32_t>(a) >> 16;
    if (page >= pages_.size()) return 0xFF;
    return pages_[page][static_cast<uint32_t>(a) & 0xFFFFu];
  }
  // Stores the low 8 bits of v at a; ignored outside the allocated pages.
  void put(int32_t a, int v) {
    uint32_t page = static_cast<uint32_t>(a) >> 16;
    if (page >= pages_.size()) return;
    pages_[page][static_cast<uint32_t>(a) & 0xFFFFu] = static_cast<uint8_t>(v);
  }

  // Largest block the host grants, in bytes; negative: no limit but the host's.
  int64_t host_limit = -1;

 private:
  friend int buffer_alloc(Context& cx);
  friend void buffer_free(Context& cx);
  bool allocated_ = false;
  std::vector<std::unique_ptr<uint8_t[]>> pages_;  // 64 KiB each
};

}  // namespace rw
