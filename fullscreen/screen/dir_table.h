// The listing of the file browser: the entries of the current browser path,
// rebuilt on each directory change. Its size is fixed; a directory with more
// matching entries is listed up to the table's end.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace rw {

// The attributes the browser tells apart.
inline constexpr uint8_t dir_attr_directory = 0x10;
inline constexpr uint8_t dir_attr_file = 0x20;
inline constexpr uint8_t dir_attr_other = 0x00;  // device, socket, FIFO, dangling link

struct DirEntry {
  std::string name;   // the whole name as stored (file-system bytes)
  uint16_t date = 0;  // bits 15-9 years since 1980, 8-5 month, 4-0 day
  uint16_t time = 0;  // bits 15-11 hours, 10-5 minutes
  uint64_t size = 0;  // bytes (the host's files may pass 4 GiB)
  uint8_t attr = dir_attr_other;
};

inline constexpr int dir_table_size = 200;

struct DirTable {
  std::array<DirEntry, dir_table_size> entries{};
  int16_t count = 0;  // entries filled
};

}  // namespace rw
