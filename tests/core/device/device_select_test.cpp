/*
 * Exercises the step that turns the current catalogue record into a device setup, and the one that
 * then puts a pulse routine on the board. A test fills cx.device.current, calls device_select and
 * reads back cx.device.setup, the selected flag, the front-end messages and the console text.
 * algorithm_select depends on that order, because it returns -1 while no device is selected. Both
 * calls work on one Context, so a refusal can be checked for what it leaves behind as well as for
 * its return value.
 */
#include "core/device/device_select.h"

#include <gtest/gtest.h>

#include "core/base/state/context.h"
#include "core/board/routines/pulse_algorithms.h"
#include "core/device/category_table.h"
#include "support/fixtures.h"
#include "support/message_front_end.h"

namespace rw {
namespace {

// Its address is what matters: tests install it in cx.board.algorithm and compare pointers
// afterwards to see whether algorithm_select replaced the routine or left it.
int earlier_routine(Context&, int16_t&, int16_t&, int16_t) { return 0; }

class DeviceSelectTest : public ::testing::Test {
 protected:
  explicit DeviceSelectTest(Program p = Program::romwriter_tty) : cx(p) {
    cx.fe = &fe;
    cx.console = &console;
    // 6.25V stands here twice, with codes 62 and 63, so that a lookup stopping at the first match
    // can be told from one that takes the last.
    cx.device.voltages.vcc = {{"5V     ", 50}, {"6.25V  ", 62}, {"6.25V  ", 63}};
    cx.device.voltages.vpp = {{"12.5V  ", 125, 40}, {"21V    ", 210, 41}};
  }
  // Name and voltages are blank-padded to 20 and 7 characters, the form in which the voltage table
  // holds its names. The indices tpals 5 and kpals 4 mean 50ms, which gives pulse_code 0x42.
  RomDef def(int16_t ctg, const char* vcc = "6.25V  ", const char* vpp = "12.5V  ") {
    RomDef d;
    d.name = "TEST                ";
    d.ctg = ctg;
    d.vcc = vcc;
    d.vpp = vpp;
    d.tpals = 5;
    d.kpals = 4;
    d.retry = 12;
    d.mul = 2;
    d.disp = 1;
    return d;
  }
  Context cx;
  test::MessageFrontEnd fe;
  test::ScriptConsole console;
};

TEST_F(DeviceSelectTest, FillsTheSetupFromRowDefinitionAndVoltages) {
  cx.device.current = def(7);
  ASSERT_EQ(device_select(cx), 0);
  const DeviceSetup& s = cx.device.setup;
  EXPECT_TRUE(cx.device.selected);
  EXPECT_STREQ(s.name, "27256");
  EXPECT_EQ(s.max_ad, 0x7FFF);
  EXPECT_EQ(s.retry, 12);  // the table's 25 and 3 never reach the board
  EXPECT_EQ(s.mul, 2);
  EXPECT_EQ(s.pulse_code, 0x42);
  EXPECT_EQ(s.vcc_code, 63) << "a later entry of the same name wins";
  EXPECT_EQ(s.vpp_code, 125);
  EXPECT_EQ(s.vpp_code2, 40);
  // The read voltage is looked up as 5V, code 50, whatever programming voltage the record names.
  EXPECT_EQ(cx.device.read_vcc_code, 50);
  EXPECT_TRUE(console.out.empty());
}

TEST_F(DeviceSelectTest, UndefinedVoltagesStayMinusOneAndAreReportedWithAKeyWait) {
  console.add_line("");  // one key; the later waits find the input exhausted
  cx.device.voltages.vcc = {{"6V     ", 60}};
  cx.device.current = def(3, "7V     ", "13V    ");
  // A missing voltage is no refusal: the call returns 0 and the device counts as selected, so code
  // that needs a voltage has to look for -1 in the setup.
  ASSERT_EQ(device_select(cx), 0);
  EXPECT_TRUE(cx.device.selected);
  EXPECT_EQ(cx.device.setup.vcc_code, -1);
  EXPECT_EQ(cx.device.setup.vpp_code, -1);
  EXPECT_EQ(cx.device.setup.vpp_code2, -1);
  EXPECT_EQ(cx.device.read_vcc_code, -1);
  EXPECT_EQ(console.out,
            "VCC voltage undefined \nVpp voltage undefined \nVCC(read) voltage undefined \n");
  EXPECT_TRUE(fe.msgs.empty()) << "line mode only prints";
}

TEST(DeviceSelectFullScreen, UndefinedVoltagePostsAnAlertToo) {
  Context cx(Program::romwriter);
  test::MessageFrontEnd fe;
  test::ScriptConsole console;
  cx.fe = &fe;
  cx.console = &console;
  cx.device.voltages.vcc = {{"5V     ", 50}};
  // The record is filled field by field, so the pulse indices keep RomDef's defaults. Its 5V
  // serves both the programming and the read lookup, which leaves Vpp as the one voltage to
  // report.
  cx.device.current.ctg = 4;
  cx.device.current.vcc = "5V     ";
  cx.device.current.vpp = "99V    ";
  ASSERT_EQ(device_select(cx), 0);
  ASSERT_EQ(fe.msgs.size(), 1u);
  EXPECT_EQ(fe.msgs[0].first, "Vpp voltage undefined ");
  EXPECT_EQ(fe.msgs[0].second, Tone::alert);
  EXPECT_EQ(console.out, "Vpp voltage undefined \n");
}

TEST_F(DeviceSelectTest, CategoryOutsideTheTableIsRefusedAndNothingChanges) {
  cx.device.current = def(4);
  // A good selection first gives the setup contents that a refusal could spoil.
  ASSERT_EQ(device_select(cx), 0);
  // The table ends at category 47, so 48 is the first one past it; negative values must be caught
  // before they are used as an index.
  for (int16_t ctg : {int16_t{48}, int16_t{99}, int16_t{-1}, int16_t{-11}}) {
    SCOPED_TRACE(ctg);
    fe.msgs.clear();
    cx.device.current = def(ctg);
    EXPECT_EQ(device_select(cx), -1);
    EXPECT_FALSE(cx.device.selected);
    EXPECT_STREQ(cx.device.setup.name, "2764A") << "the setup is untouched";
    ASSERT_EQ(fe.msgs.size(), 1u);
    EXPECT_NE(fe.msgs[0].first.find("category"), std::string::npos) << fe.msgs[0].first;
    EXPECT_EQ(algorithm_select(cx, 1), -1) << "an unselected device has no routine";
  }
}

TEST_F(DeviceSelectTest, PulseWidthOutsideTheListsIsRefused) {
  cx.device.current = def(4);
  // The tpals list has seven entries, 0 to 6, so 7 is the first index past its end.
  cx.device.current.tpals = 7;
  EXPECT_EQ(device_select(cx), -1);
  EXPECT_FALSE(cx.device.selected);
}

TEST_F(DeviceSelectTest, AlgorithmSelectInstallsTheClassRoutine) {
  cx.device.current = def(3);  // 2764, class 2
  ASSERT_EQ(device_select(cx), 0);
  cx.board.algorithm = &earlier_routine;
  EXPECT_EQ(algorithm_select(cx, 1), 0);
  EXPECT_EQ(cx.board.algorithm, pulse_algorithm_for(ProgClass::pgm_pin));

  // Class 5 has no routine of its own: the one installed before stays.
  cx.board.algorithm = &earlier_routine;
  cx.device.current = def(40);  // 28F010
  ASSERT_EQ(device_select(cx), 0);
  EXPECT_EQ(algorithm_select(cx, 1), 0);
  EXPECT_EQ(cx.board.algorithm, &earlier_routine);
  // Keeping the earlier routine counts as success: the call returns 0 and no job error is set.
  EXPECT_EQ(cx.job.job_error, 0);
}

TEST_F(DeviceSelectTest, NegativeStatusReportsAndKeepsTheRoutine) {
  cx.device.current = def(3);
  ASSERT_EQ(device_select(cx), 0);
  cx.board.algorithm = &earlier_routine;
  // The selected device is good here, so the refusal comes from the negative argument alone.
  EXPECT_EQ(algorithm_select(cx, -1), -1);
  EXPECT_EQ(cx.job.job_error, -1);
  EXPECT_EQ(cx.board.algorithm, &earlier_routine);
  ASSERT_EQ(fe.msgs.size(), 1u);
  EXPECT_EQ(fe.msgs[0].first, "This rom type is not exist \n");
  EXPECT_EQ(fe.msgs[0].second, Tone::alert);
  EXPECT_EQ(fe.shows, 1);
}

TEST_F(DeviceSelectTest, UnknownClassIsASystemError) {
  cx.device.current = def(3);
  ASSERT_EQ(device_select(cx), 0);
  // device_select has to succeed first, or algorithm_select would return -1 merely because nothing
  // is selected. Unlike the negative status, this error leaves job_error at 0.
  cx.device.setup.alg = static_cast<ProgClass>(8);  // outside the table
  cx.board.algorithm = &earlier_routine;
  EXPECT_EQ(algorithm_select(cx, 1), -1);
  EXPECT_EQ(cx.job.job_error, 0);
  EXPECT_EQ(cx.board.algorithm, &earlier_routine);
  ASSERT_EQ(fe.msgs.size(), 1u);
  EXPECT_EQ(fe.msgs[0].first, "System error (param pals sel) \n");
}

}  // namespace
}  // namespace rw
