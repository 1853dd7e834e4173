/*
 * Copies a category table row and overrides its voltage, pulse and retry settings, leaving the
 * table itself unchanged.
 */
#include "board_fixture.h"

#include "core/device/category_table.h"

namespace rw::test {

RomCategory board_test_row(int ctg) {
  RomCategory c = *category_row(ctg);
  c.vcc_code = kTestVcc;
  c.vpp_code = kTestVpp;
  c.vpp_code2 = kTestVpp;
  c.pulse_code = 0x34;  // 1 ms
  c.retry = 25;
  c.mul = 3;
  return c;
}

}  // namespace rw::test
