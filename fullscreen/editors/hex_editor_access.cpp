#include "fullscreen/editors/hex_editor_access.h"

#include "core/base/state/context.h"
#include "core/board/class_traits.h"
#include "core/board/eeprom_write.h"
#include "core/board/port_protocol.h"
#include "core/board/power_sequence.h"
#include "core/board/rom_write.h"
#include "core/transfer/buffer_memory.h"

namespace rw {

void rom_read_line(Context& cx, EditLine& values, int32_t address) {
  const int width = cx.device.setup.width;
  const int32_t first = (address & ~0xF) >> width;
  const int words = 16 >> width;
  for (int i = 0; i < words; ++i) {
    int16_t lo = 0;
    int16_t hi = 0;
    addr_set(cx, first + i);
    addr_out(cx);
    rom_read1(cx, lo, hi);
    if (width == 1) {
      values[static_cast<std::size_t>(2 * i)] = static_cast<int16_t>(lo & 0xFF);
      values[static_cast<std::size_t>(2 * i + 1)] = static_cast<int16_t>(hi & 0xFF);
    } else {
      values[static_cast<std::size_t>(i)] = static_cast<int16_t>(lo & 0xFF);
    }
  }
}

int rom_write_byte(Context& cx, int32_t address, int /*value: in d0 or d1*/) {
  JobParams& job = cx.job;
  const DeviceSetup& setup = cx.device.setup;
  const int32_t kept = job.one_address;
  job.one_address = address >> setup.width;
  int result;
  if (class_traits(setup.alg).page_write) {
    const int16_t units[2] = {job.d0, job.d1};
    result = page_write(cx, job.one_address, units, 1 + setup.width);
  } else {
    // The editor holds the part in reading mode. Brought into programming
    // mode from there, a 2716 (CE/PGM released, Vpp wired to its pin) would
    // take a pulse of the data bus at the address last read while the
    // supplies settle: the board goes off first, as for every programming.
    board_off(cx);
    result = power_up_write(cx);
    if (result == 0) result = rom_write1(cx);
    board_off(cx);
    power_up_read(cx);
  }
  job.one_address = kept;
  return result;
}

void mem_read_line(Context& cx, EditLine& values, int32_t address) {
  const int32_t first = address & ~0xF;
  for (int i = 0; i < 16; ++i) {
    values[static_cast<std::size_t>(i)] = static_cast<int16_t>(buffer_get(cx, first + i));
  }
}

int mem_write_byte(Context& cx, int32_t address, int value) {
  buffer_put(cx, address, value);
  return 0;
}

}  // namespace rw
