#include "board_fixture.h"

#include <map>

namespace rw::test {

namespace {

// name, width, sock_sw, pgm_byte, pgm_bit, hold_byte, hold_bit, alg, max_ad
struct Row {
  const char* name;
  int16_t width, sock_sw, pgm_byte, pgm_bit, hold_byte, hold_bit, alg;
  int32_t max_ad;
};

const std::map<int, Row>& rows() {
  static const std::map<int, Row> table = {
      {0, {"2716", 0, 0x00, 3, 0, 3, 0, 0, 0x7FF}},
      {1, {"2732", 0, 0x00, 3, 0, 3, 0, 1, 0xFFF}},
      {3, {"2764", 0, 0x09, 1, 0x40, 1, 0x80, 2, 0x1FFF}},
      {7, {"27256", 0, 0x09, 3, 0, 1, 0x80, 3, 0x7FFF}},
      {8, {"27512", 0, 0x11, 3, 0, 3, 0, 1, 0xFFFF}},
      {16, {"274001", 0, 0x06, 3, 0, 2, 0x08, 3, 0x7FFFF}},
      {19, {"271024", 1, 0x06, 2, 0x02, 2, 0x04, 2, 0xFFFF}},
      {22, {"MBM274000", 0, 0x01, 3, 0, 2, 0x08, 4, 0x7FFFF}},
      {27, {"27080", 0, 0x12, 3, 0, 3, 0, 1, 0xFFFFF}},
      {38, {"28F256", 0, 0x09, 3, 0, 2, 0x08, 5, 0x7FFF}},
      {46, {"29C256", 0, 0x01, 1, 0x80, 3, 0, 6, 0x7FFF}},
      {47, {"28C256", 0, 0x01, 1, 0x40, 3, 0, 7, 0x7FFF}},
  };
  return table;
}

}  // namespace

RomCategory board_test_row(int ctg) {
  const Row& r = rows().at(ctg);
  RomCategory c;
  c.name = r.name;
  c.width = r.width;
  c.sock_sw = r.sock_sw;
  c.pgm_byte = r.pgm_byte;
  c.pgm_bit = r.pgm_bit;
  c.pgm_mask = r.pgm_byte == 3 ? 0 : static_cast<int16_t>(~r.pgm_bit & 0xFF);
  c.hold_byte = r.hold_byte;
  c.hold_bit = r.hold_bit;
  c.alg = r.alg;
  c.max_ad = r.max_ad;
  c.vcc_code = kTestVcc;
  c.vpp_code = kTestVpp;
  c.vpp_code2 = kTestVpp;
  c.pulse_code = 0x34;  // 1 ms
  c.retry = 25;
  c.mul = 3;
  return c;
}

}  // namespace rw::test
