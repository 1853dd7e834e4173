/*
 * Records which addresses hold data, in two stores: runs for bytes appended in ascending order,
 * and the placed_ intervals for bytes put in later. append grows open_ until a gap or a break in
 * its four-byte pattern, when close_open moves it to runs_. place adds only addresses that neither
 * store holds, so the queries can combine both without counting an address twice.
 */
#include "core/transfer/media/held_addresses.h"

#include <algorithm>
#include <cstring>

namespace rw {

namespace {

// The addresses below x (x >= 0) that are j modulo 4.
int64_t below_of_lane(int64_t x, int j) { return (x + 3 - j) / 4; }

}  // namespace

void HeldAddresses::append(int32_t at, bool data) {
  const uint8_t bit = static_cast<uint8_t>(1u << (at & 3));
  if (open_.hi > open_.lo && open_.hi == at) {
    // The first four addresses of a run set its lanes; every later one
    // must keep to them.
    if (open_.hi - open_.lo < 4) {
      if (data) open_.lanes |= bit;
      open_.hi = at + 1;
      return;
    }
    // Data at 0 and 2 with holes at 1 and 3 sets lanes to 0101b; a hole at 5 then fits the
    // pattern, while data at 5 closes the run and starts another.
    if (((open_.lanes & bit) != 0) == data) {
      open_.hi = at + 1;
      return;
    }
  }
  close_open();
  if (data) open_ = {at, at + 1, bit};
}

void HeldAddresses::append_each(int32_t at, int32_t n) {
  for (; n > 0; ++at, --n) {
    // Once the run is known to hold every byte, the rest is added in one step; before that, the
    // lanes must be settled address by address.
    if (open_.hi == at && open_.lanes == 0xF && open_.hi - open_.lo >= 4) {
      open_.hi = at + n;
      return;
    }
    append(at, true);
  }
}

// Trailing holes are trimmed, so a closed run ends just past a data byte. The trimming stops at lo
// at the latest, since a run starts only on data.
void HeldAddresses::close_open() {
  while (open_.hi > open_.lo && !open_.has(open_.hi - 1)) --open_.hi;
  if (open_.hi > open_.lo) runs_.push_back(open_);
  open_ = Run{};
}

const HeldAddresses::Run* HeldAddresses::run_at(int32_t a) const {
  // The open run lies above the closed ones, so an address from its lo on cannot be in any of
  // them.
  if (open_.hi > open_.lo && a >= open_.lo) return &open_;
  auto it = std::upper_bound(runs_.begin(), runs_.end(), a,
                             [](int32_t x, const Run& r) { return x < r.lo; });
  if (it == runs_.begin()) return nullptr;
  return &*(it - 1);
}

bool HeldAddresses::holds(int32_t at) const {
  const Run* r = run_at(at);
  if (r != nullptr && r->has(at)) return true;
  auto it = placed_.upper_bound(at);
  return it != placed_.begin() && at < std::prev(it)->second;
}

bool HeldAddresses::place(int32_t at) {
  if (holds(at)) return true;
  auto next = placed_.upper_bound(at);
  const bool joins_next = next != placed_.end() && next->first == at + 1;
  if (next != placed_.begin()) {
    auto prev = std::prev(next);
    if (prev->second == at) {
      // When at fills the gap between two intervals they become one: 6 put between [4, 6) and [7,
      // 9) leaves [4, 9).
      prev->second = joins_next ? next->second : at + 1;
      if (joins_next) placed_.erase(next);
      return false;
    }
  }
  const int32_t hi = joins_next ? next->second : at + 1;
  if (joins_next) placed_.erase(next);
  placed_.emplace(at, hi);
  return false;
}

int64_t HeldAddresses::count_in(const Run& r, int64_t end) {
  const int64_t hi = std::min<int64_t>(r.hi, end);
  if (hi <= r.lo) return 0;
  int64_t n = 0;
  for (int j = 0; j < 4; ++j) {
    // For the run [0, 10) with lanes 0101b and end 7, lanes 0 and 2 give two addresses each: 0, 4
    // and 2, 6.
    if (((r.lanes >> j) & 1) != 0) n += below_of_lane(hi, j) - below_of_lane(r.lo, j);
  }
  return n;
}

int64_t HeldAddresses::count_below(int64_t end) const {
  int64_t n = count_in(open_, end);
  for (const Run& r : runs_) n += count_in(r, end);
  for (const auto& [lo, hi] : placed_) n += std::max<int64_t>(0, std::min<int64_t>(hi, end) - lo);
  return n;
}

bool HeldAddresses::bounds_below(int64_t end, int32_t& low, int32_t& high) const {
  bool any = false;
  auto take = [&](int32_t lo, int32_t hi) {
    low = any ? std::min(low, lo) : lo;
    high = any ? std::max(high, hi) : hi;
    any = true;
  };
  // The highest data address of a run below end: one of its last four.
  auto last_of = [&](const Run& r) {
    if (r.hi <= r.lo || r.lo >= end) return;
    for (int64_t a = std::min<int64_t>(r.hi, end) - 1; a >= r.lo; --a) {
      if (r.has(static_cast<int32_t>(a))) return take(r.lo, static_cast<int32_t>(a));
    }
  };
  last_of(open_);
  // Going backwards, the first run that starts below end has the highest data address of the
  // closed runs; none is needed if the open run, which lies above them, gave one.
  for (auto it = runs_.rbegin(); it != runs_.rend() && !any; ++it) last_of(*it);
  if (!runs_.empty() && runs_.front().lo < end) take(runs_.front().lo, runs_.front().lo);
  for (const auto& [lo, hi] : placed_) {
    if (lo < end) take(lo, static_cast<int32_t>(std::min<int64_t>(hi, end) - 1));
  }
  return any;
}

void HeldAddresses::mark(int32_t from, int32_t n, uint8_t* flags) const {
  std::memset(flags, 0, static_cast<std::size_t>(n));
  const int64_t to = int64_t{from} + n;
  auto put = [&](const Run& r) {
    const int64_t lo = std::max<int64_t>(r.lo, from);
    const int64_t hi = std::min<int64_t>(r.hi, to);
    if (lo >= hi) return;
    if (r.lanes == 0xF) {
      std::memset(flags + (lo - from), 1, static_cast<std::size_t>(hi - lo));
      return;
    }
    for (int64_t a = lo; a < hi; ++a) flags[a - from] = r.has(static_cast<int32_t>(a)) ? 1 : 0;
  };
  // The runs are apart and ascending, so their ends ascend too.
  auto it = std::lower_bound(runs_.begin(), runs_.end(), from,
                             [](const Run& r, int32_t x) { return r.hi <= x; });
  for (; it != runs_.end() && it->lo < to; ++it) put(*it);
  put(open_);
  // Placed bytes may fill the holes of a run, so they are marked after the runs, whose loop would
  // otherwise set them back to 0.
  auto p = placed_.upper_bound(from);
  // The interval that starts at or before from may reach into the range.
  if (p != placed_.begin()) --p;
  for (; p != placed_.end() && p->first < to; ++p) {
    const int64_t lo = std::max<int64_t>(p->first, from);
    const int64_t hi = std::min<int64_t>(p->second, to);
    if (lo < hi) std::memset(flags + (lo - from), 1, static_cast<std::size_t>(hi - lo));
  }
}

}  // namespace rw
