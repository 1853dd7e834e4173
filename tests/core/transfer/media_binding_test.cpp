/*
 * Checks what binding a medium code puts into the context: the reader or writer callback, the
 * highest address the medium takes and, for Intel hex output, the kind of address record. Binding
 * works from state set before it, since the limits of the memory and rom media come from the
 * buffer size and the device setup. Most tests run for both programs, whose numberings differ, and
 * turn a romwriter code into the program's own with TransferJob's c. The rest cover codes outside
 * the tables and which of them stop the job.
 */
#include "core/transfer/media/media_binding.h"

#include <gtest/gtest.h>

#include "core/transfer/media/formats/binary_media.h"
#include "core/transfer/media/formats/intel_hex.h"
#include "core/transfer/media/formats/memory_media.h"
#include "core/transfer/media/formats/rom_media.h"
#include "core/transfer/media/formats/srecord.h"
#include "core/transfer/media/formats/verify_dump.h"
#include "core/transfer/media/media_codes.h"
#include "transfer_fixture.h"

namespace rw {
namespace {

using test::TransferJob;

struct WriteCase {
  int16_t code;  // romwriter numbering
  MediaWriter writer;
  int32_t limit;
  // The test presets the job's value to -7, so a row with -7 expects the binding to leave it
  // alone.
  int16_t ext_type;
};

// Codes 3 to 5 share one writer, so the limit and the extension type are what tell the variants
// apart: 16-bit addresses with no address records, 20-bit addresses with type 02 records, and the
// linear form with type 04.
TEST(MediaBinding, WriteCodesOfBothPrograms) {
  const WriteCase cases[] = {
      {0, binary_wt, 0x3FFFFFFF, -7},  {1, sfmt_wt, 0x3FFFFFFF, -7}, {2, memory_wt, 0x7FFF, -7},
      {3, ihex_wt, 0xFFFF, 0},         {4, ihex_wt, 0xFFFFF, 2},     {5, ihex_wt, 0x3FFFFFFF, 4},
      {6, rom_wt, 0x1FFFF, -7},        {7, rom_vf, 0x1FFFF, -7},     {8, memory_vf, 0x7FFF, -7},
      {9, hexdump_wt, 0x3FFFFFFF, -7},
  };
  for (Program p : {Program::romwriter, Program::romwriter_tty}) {
    for (const auto& c : cases) {
      TransferJob j(p);
      SCOPED_TRACE(j.c(c.code));
      // The limit is the last address, not the size: 8000h bytes give 7FFFh.
      j.cx.job.mem_size = 0x8000;
      j.cx.job.ihex_ext_type = -7;
      j.cx.device.setup.max_ad = 0xFFFF;
      // Width 1 doubles the bytes behind each device address, so the limit becomes (FFFFh + 1) * 2
      // - 1 = 1FFFFh.
      j.cx.device.setup.width = 1;
      // Without a selected device the rom media report an error and stop the job.
      j.cx.device.selected = true;
      EXPECT_EQ(bind_write_medium(j.cx, j.c(c.code)), 0);
      EXPECT_EQ(j.cx.media.writer, c.writer);
      EXPECT_EQ(j.cx.job.Maxad1b_wt, c.limit);
      EXPECT_EQ(j.cx.job.ihex_ext_type, c.ext_type);
      // A successful binding prints nothing.
      EXPECT_TRUE(j.fe.lines.empty());
    }
  }
}

TEST(MediaBinding, ReadCodesOfBothPrograms) {
  struct ReadCase {
    int16_t code;
    MediaReader reader;
    int32_t limit;
  };
  const ReadCase cases[] = {{0, binary_rd, 0x3FFFFFFF}, {1, sfmt_rd, 0x3FFFFFFF},
                            {2, memory_rd, 0x7FFF},     {3, ihex_rd, 0xFFFF},
                            {4, ihex_rd, 0xFFFFF},      {5, ihex_rd, 0x3FFFFFFF},
                            {6, rom_rd, 0x7FFF}};
  for (Program p : {Program::romwriter, Program::romwriter_tty}) {
    for (const auto& c : cases) {
      TransferJob j(p);
      SCOPED_TRACE(j.c(c.code));
      j.cx.job.mem_size = 0x8000;
      j.cx.device.setup.max_ad = 0x7FFF;
      // With width 0 a device address is one byte, so the limit is max_ad itself.
      j.cx.device.setup.width = 0;
      j.cx.device.selected = true;
      EXPECT_EQ(bind_read_medium(j.cx, j.c(c.code)), 0);
      EXPECT_EQ(j.cx.media.reader, c.reader);
      EXPECT_EQ(j.cx.job.maxad1b, c.limit);
    }
  }
}

// Verifying needs the routine as much as writing does, so both codes must install it.
TEST(MediaBinding, RomMediaInstallTheProgrammingRoutineOfTheDevice) {
  for (int16_t code : {test::code::rom, test::code::rom_verify}) {
    TransferJob j;
    j.cx.device.selected = true;
    j.cx.device.setup.alg = ProgClass::vpp_on_oe;
    EXPECT_EQ(bind_write_medium(j.cx, code), 0);
    EXPECT_NE(j.cx.board.algorithm, nullptr);
  }
  TransferJob j(Program::romwriter_tty);  // no device: reported, the job stops
  // The outcome is read from job_error and from the routine that stays unset, not from the return
  // value.
  bind_read_medium(j.cx, j.c(test::code::rom));
  EXPECT_EQ(j.cx.job.job_error, -1);
  EXPECT_EQ(j.cx.board.algorithm, nullptr);
  EXPECT_FALSE(j.alerts().empty());
}

// The rows take the first code past either end of a table. The romwriter codes run from 0 to 6 for
// reading and 0 to 9 for writing, the tty codes from 1 to 7 and 1 to 10, so 0 is refused by one
// program and is a medium in the other.
TEST(MediaBinding, CodesOutsideTheTablesAreRefused) {
  struct BadCase {
    Program p;
    int16_t read_code, write_code;
    const char* read_text;
    const char* write_text;
  };
  const BadCase cases[] = {
      {Program::romwriter, 7, 10, "Read file format input error", "Write file format input error"},
      {Program::romwriter, -1, 40, "Read file format input error", "Write file format input error"},
      {Program::romwriter_tty, 0, 11, "Read file format input error \n",
       "Write file format input error \n"},
      {Program::romwriter_tty, 8, 0, "Read file format input error \n",
       "Write file format input error \n"},
  };
  for (const auto& c : cases) {
    TransferJob j(c.p);
    // Callbacks from an earlier binding are put in place to show that a refused code does not
    // replace or clear them.
    j.cx.media.reader = binary_rd;
    j.cx.media.writer = binary_wt;
    // These codes are already in the program's own numbering and are passed without conversion.
    EXPECT_EQ(bind_read_medium(j.cx, c.read_code), -1);
    EXPECT_EQ(bind_write_medium(j.cx, c.write_code), -1);
    EXPECT_EQ(j.cx.job.job_error, -1);
    EXPECT_EQ(j.alerts(), (std::vector<std::string>{c.read_text, c.write_text}));
    EXPECT_EQ(j.cx.media.reader, binary_rd);
    EXPECT_EQ(j.cx.media.writer, binary_wt);
  }
}

// The job cannot start with a code outside the table: the operation's
// outcome says so (a usage error, nothing tried), with the message's words.
TEST(MediaBinding, ARefusedCodeIsARefusedParameterOfTheOperation) {
  for (Program p : {Program::romwriter, Program::romwriter_tty}) {
    TransferJob j(p);
    EXPECT_EQ(bind_write_medium(j.cx, j.c(9)), 0);  // the hex dump
    EXPECT_EQ(bind_read_medium(j.cx, j.c(0)), 0);
    EXPECT_FALSE(j.cx.outcome.failed());
    // The write side is refused first. Both refusals have the same cause, so the outcome keeps one
    // failure with the write message and the later read message adds none.
    EXPECT_EQ(bind_write_medium(j.cx, j.c(10)), -1);
    EXPECT_EQ(bind_read_medium(j.cx, kNoMediumCode), -1);
    ASSERT_EQ(j.cx.outcome.failures().size(), 1u);  // each cause once: the first words
    EXPECT_EQ(j.cx.outcome.failures()[0].cause, Cause::refused_parameter);
    // The reason is the same for both programs: the line ending that the tty alert carries is not
    // part of it.
    EXPECT_EQ(j.cx.outcome.failures()[0].reason, "Write file format input error");
    EXPECT_TRUE(j.cx.outcome.usage_error());
  }
}

// Verify codes have a short table of their own, 0 for the rom and 1 for the memory, and go into
// the writer slot, so a later write binding would replace them.
TEST(MediaBinding, VerifyCodes) {
  for (Program p : {Program::romwriter, Program::romwriter_tty}) {
    TransferJob j(p);
    j.cx.job.mem_size = 0x4000;
    j.cx.device.setup.max_ad = 0x1FFF;
    EXPECT_EQ(bind_verify_medium(j.cx, j.c(0)), 0);
    EXPECT_EQ(j.cx.media.writer, rom_vf);
    EXPECT_EQ(j.cx.job.Maxad1b_wt, 0x1FFF);
    EXPECT_EQ(bind_verify_medium(j.cx, j.c(1)), 0);
    EXPECT_EQ(j.cx.media.writer, memory_vf);
    EXPECT_EQ(j.cx.job.Maxad1b_wt, 0x3FFF);
    // Unlike the read and write bindings, this one returns 0 for a code outside its table, so the
    // return value does not tell a refused code from a bound one.
    EXPECT_EQ(bind_verify_medium(j.cx, j.c(2)), 0);  // outside: nothing changes
    EXPECT_EQ(j.cx.media.writer, memory_vf);
    EXPECT_EQ(j.cx.job.Maxad1b_wt, 0x3FFF);
    // No device is selected in this test, yet the rom verify binding leaves job_error at 0.
    EXPECT_EQ(j.cx.job.job_error, 0);
  }
}

}  // namespace
}  // namespace rw
