/*
 * Checks how the names in a job become open files: names are looked up without regard to case,
 * opened for reading or writing, and failures are left in the job's state as well as in the
 * alerts. The lookup is tested alone first, then through the open functions and a whole copy run.
 * The last tests drive MediaFile directly, for its text mode and for how it keeps a write error.
 * Names are relative to the temporary directory, so the TempDir has to exist before any file is
 * touched.
 */
#include "core/transfer/job_files.h"

#include <gtest/gtest.h>

#include "core/base/state/media_file.h"
#include "core/transfer/file_lookup.h"
#include "transfer_fixture.h"

namespace rw {
namespace {

using test::TempDir;
using test::TransferJob;

TEST(JobFiles, ReadFindsTheFileWhateverItsCase) {
  TempDir dir;
  std::filesystem::create_directory("sub");
  test::write_bytes("sub/rom.Bin", "abc");
  // The result is the name as it is on disk, with the directory corrected as well as the file.
  EXPECT_EQ(find_file_for_read("SUB/ROM.BIN"), "sub/rom.Bin");
  EXPECT_EQ(find_file_for_read((dir.path() / "SUB" / "ROM.BIN").string()),
            (dir.path() / "sub" / "rom.Bin").string());
  EXPECT_EQ(find_file_for_read("sub/rom.Bin"), "sub/rom.Bin");
  EXPECT_EQ(find_file_for_read("SUB/OTHER.BIN"), "");
  test::write_bytes("sub/ROM.bin", "def");  // two candidates, neither exact
  // With rom.Bin and ROM.bin both fitting, the lookup gives up instead of picking one, since
  // either could be the wrong image. A name that matches exactly still decides, as the next line
  // shows.
  EXPECT_EQ(find_file_for_read("SUB/ROM.BIN"), "");
  EXPECT_EQ(find_file_for_read("sub/ROM.bin"), "sub/ROM.bin");
}

TEST(JobFiles, WriteOverwritesAMatchingFileElseCreatesTheNameAsGiven) {
  TempDir dir;
  test::write_bytes("out.hex", "old");
  EXPECT_EQ(find_file_for_write("OUT.HEX"), "out.hex");
  EXPECT_EQ(find_file_for_write("NEW.HEX"), "NEW.HEX");
  std::filesystem::create_directory("data");
  // Only the part that exists is corrected: the directory becomes data, while the new file keeps
  // the case it was given.
  EXPECT_EQ(find_file_for_write("DATA/NEW.HEX"), "data/NEW.HEX");
}

TEST(JobFiles, OpenFailuresAreReportedAndEndTheJob) {
  TempDir dir;
  for (Program p : {Program::romwriter, Program::romwriter_tty}) {
    TransferJob j(p);
    j.cx.job.read_fmt = j.c(test::code::ihex);
    j.cx.job.read_name = "MISSING.HEX";
    EXPECT_EQ(open_read_file(j.cx), -1);
    EXPECT_EQ(j.cx.job.job_error, -1);
    j.cx.job.write_fmt = j.c(test::code::binary);
    j.cx.job.write_name = "no/such/dir/OUT.BIN";
    // job_error is already -1 from the read side, so the return value and the second alert are
    // what show this failure.
    EXPECT_EQ(open_write_file(j.cx), -1);
    std::string nl = p == Program::romwriter_tty ? " \n" : "";
    EXPECT_EQ(j.alerts(), (std::vector<std::string>{"Read file open error" + nl,
                                                    "Write file open error" + nl}));
  }
}

// The open functions return success for media that are not files, so a job can call both without
// asking first. The empty directory shows that nothing was created on the write side.
TEST(JobFiles, MediaWithoutAFileOpenNothing) {
  TempDir dir;
  TransferJob j;
  for (int16_t code : {test::code::memory, test::code::rom}) {
    j.cx.job.read_fmt = code;
    j.cx.job.write_fmt = code;
    EXPECT_EQ(open_read_file(j.cx), 0);
    EXPECT_EQ(open_write_file(j.cx), 0);
  }
  EXPECT_FALSE(j.cx.media.read_file.is_open());
  EXPECT_FALSE(j.cx.media.write_file.is_open());
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(JobFiles, CopyFromAnUpperCasedNameWritesOverTheExistingFile) {
  TempDir dir;
  std::string data = test::pattern(300);
  test::write_bytes("image.bin", data);
  // The old file is longer than the new data, 1000 bytes against 300, so the comparison also fails
  // if the file is overwritten without being cut to length.
  test::write_bytes("copy.bin", std::string(1000, 'x'));
  TransferJob j;
  ASSERT_EQ(j.run(test::code::binary, "IMAGE.BIN", test::code::binary, "COPY.BIN"), 0);
  EXPECT_EQ(test::read_bytes("copy.bin"), data);
  // On a file system that ignores case COPY.BIN exists as another name of copy.bin, so a second
  // name is accepted as long as it is the same file.
  EXPECT_FALSE(std::filesystem::exists("COPY.BIN") &&
               !std::filesystem::equivalent("COPY.BIN", "copy.bin"));
}

TEST(MediaFileText, LineEndsAreCrLfAndReadingSkipsCrAndStopsAt1A) {
  TempDir dir;
  {
    MediaFile f;
    ASSERT_TRUE(f.open_write("t.txt", true));
    EXPECT_TRUE(f.write("ab", 2));
    EXPECT_TRUE(f.put_line_end());
    EXPECT_TRUE(f.close());
  }
  EXPECT_EQ(test::read_bytes("t.txt"), "ab\r\n");
  // The literal is split because the letter c is a hex digit and would otherwise be taken into the
  // escape.
  test::write_bytes("r.txt", std::string("a\r\nb\r\r\n\x1A"
                                         "c",
                                         8));
  MediaFile f;
  ASSERT_TRUE(f.open_read("r.txt", true));
  std::string got;
  for (int c = f.get(); c >= 0; c = f.get()) got.push_back(static_cast<char>(c));
  EXPECT_EQ(got, "a\nb\n");
  EXPECT_EQ(f.get(), MediaFile::kEnd);
  MediaFile b;
  ASSERT_TRUE(b.open_read("r.txt", false));
  // Without text mode nothing is dropped and 1Ah does not end the file: a skip of 100 stops at the
  // end and returns the 8 bytes it passed.
  EXPECT_EQ(b.skip(100), 8);
}

TEST(MediaFileText, WriteErrorsAreSticky) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  MediaFile f;
  ASSERT_TRUE(f.open_write("/dev/full", false));
  // The first byte only goes into the buffer, so it succeeds; the flush is what reaches the
  // device. After that each call fails, close included, so a caller that checks only close still
  // learns of the error.
  EXPECT_TRUE(f.put('x'));
  EXPECT_FALSE(f.flush());
  EXPECT_FALSE(f.put('y'));
  EXPECT_FALSE(f.write("z", 1));
  EXPECT_FALSE(f.close());
}

}  // namespace
}  // namespace rw
