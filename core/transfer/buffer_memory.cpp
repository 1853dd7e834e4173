#include "core/transfer/buffer_memory.h"

#include <new>

#include "core/base/state/context.h"
#include "core/transfer/media_messages.h"

namespace rw {

namespace {

// Whether the host grants a block of `bytes` now; the probe is released at once.
bool host_grants(const BufferMemory& b, int64_t bytes) {
  if (b.host_limit >= 0 && bytes > b.host_limit) return false;
  std::unique_ptr<uint8_t[]> probe(new (std::nothrow) uint8_t[static_cast<std::size_t>(bytes)]);
  return probe != nullptr;
}

// The largest obtainable block: the request itself, or the largest of its
// halvings that the host grants; 0 when not even the reserve is granted.
int64_t largest_block(const BufferMemory& b, int64_t request) {
  if (b.host_limit >= 0 && request > b.host_limit) return b.host_limit;
  for (int64_t size = request; size >= BufferMemory::kReserve; size /= 2) {
    if (host_grants(b, size)) return size;
  }
  return 0;
}

int allocation_error(Context& cx) {
  post(cx, "Memory allocation error", Tone::alert);
  cx.job.mem_size = 0;
  return -1;
}

}  // namespace

int buffer_alloc(Context& cx) {
  BufferMemory& b = cx.buffer;
  b.pages_.clear();
  b.allocated_ = false;
  int64_t wanted = cx.job.mem_size < 0 ? 0 : cx.job.mem_size;
  wanted =
      (wanted + BufferMemory::kPageSize - 1) / BufferMemory::kPageSize * BufferMemory::kPageSize;
  int64_t l = largest_block(b, wanted + BufferMemory::kReserve);
  if (l < BufferMemory::kReserve) return allocation_error(cx);
  int64_t n = (l - BufferMemory::kReserve) / BufferMemory::kPageSize * BufferMemory::kPageSize;
  if (n < cx.job.mem_size) cx.job.mem_size = static_cast<int32_t>(n);
  for (int64_t done = 0; done < n; done += BufferMemory::kPageSize) {
    // The memory of a fresh allocation holds whatever it held before; ours
    // holds zeros, so that a run never reads indeterminate bytes and every
    // run shows the same buffer.
    std::unique_ptr<uint8_t[]> page(new (std::nothrow) uint8_t[BufferMemory::kPageSize]());
    if (!page) {
      b.pages_.clear();
      return allocation_error(cx);
    }
    b.pages_.push_back(std::move(page));
  }
  b.allocated_ = true;
  return 0;
}

void buffer_free(Context& cx) {
  cx.buffer.pages_.clear();
  cx.buffer.pages_.shrink_to_fit();
  cx.buffer.allocated_ = false;
}

int buffer_get(Context& cx, int32_t a) { return cx.buffer.get(a); }

void buffer_put(Context& cx, int32_t a, int value) { cx.buffer.put(a, value); }

}  // namespace rw
