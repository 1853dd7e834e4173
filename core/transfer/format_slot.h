// Room in the engine's record of a run for the state one file format keeps
// while it reads or writes (a text reader's record and address base, the
// binary writer's file end, the page writer's page). The format owns the
// type; the engine only keeps the bytes, one slot for the source and one for
// the sink, so that a copy from a format into the same format keeps two.
#pragma once

#include <array>
#include <cstddef>
#include <new>
#include <type_traits>

namespace rw {

class FormatSlot {
 public:
  static constexpr std::size_t kBytes = 320;

  FormatSlot() = default;
  FormatSlot(const FormatSlot&) = delete;
  FormatSlot& operator=(const FormatSlot&) = delete;
  ~FormatSlot() { clear(); }

  // The slot's state of type S, made (as S{}) the first time it is asked
  // for in the run: a fresh slot, like a fresh run, starts every format over.
  // A state that owns memory (the binary writer's map of the addresses that
  // hold data) is destroyed with the slot or when another type takes it.
  template <class S>
  S& as() {
    static_assert(sizeof(S) <= kBytes, "the format's state does not fit the slot");
    static_assert(alignof(S) <= alignof(std::max_align_t));
    if (kind_ != &kKind<S>) {
      clear();
      ::new (static_cast<void*>(bytes_.data())) S{};
      kind_ = &kKind<S>;
      destroy_ = std::is_trivially_destructible_v<S> ? nullptr : +[](std::byte* p) {
        std::launder(reinterpret_cast<S*>(p))->~S();
      };
    }
    return *std::launder(reinterpret_cast<S*>(bytes_.data()));
  }

 private:
  void clear() {
    if (destroy_ != nullptr) destroy_(bytes_.data());
    destroy_ = nullptr;
    kind_ = nullptr;
  }

  // One address per state type: what the slot holds.
  template <class S>
  static constexpr char kKind = 0;

  alignas(std::max_align_t) std::array<std::byte, kBytes> bytes_{};
  const void* kind_ = nullptr;
  void (*destroy_)(std::byte*) = nullptr;
};

}  // namespace rw
