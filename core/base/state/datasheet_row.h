// The data-sheet row a category row names: one per category, in the order
// of the board's table of what parts may take (core/board/part_datasheet.*),
// which resolves it. `none` is no row at all: such a part is allowed
// nothing, so a category row that names none is never powered.
#pragma once

#include <cstdint>

namespace rw {

enum class DatasheetRow : uint8_t {
  none,
  d2716,
  d2732,
  d2732a,
  d2764,
  d2764a,
  d27128,
  d27128a,
  d27256,
  d27512,
  d27101,
  d27301,
  d271000,
  d271001,
  d272000,
  d272001,
  d274000,
  d274001,
  unused,
  d278001,
  d271024,
  d272048,
  d274096,
  mbm274000,
  mbm274001,
  d27010,
  d27020,
  d27040,
  d27080,
  d27210,
  d27240,
  d27256sp,
  d27512sp,
  d27010sp,
  d27020sp,
  d27040sp,
  d27080sp,
  d27210sp,
  d27240sp,
  f28f256,
  f28f512,
  f28f010,
  f28f020,
  f28f040,
  f28f210,
  f28f240,
  f28f102,
  at29c256,
  at28c256,
};

// The rows after none.
inline constexpr int kDatasheetRowCount = static_cast<int>(DatasheetRow::at28c256);

}  // namespace rw
