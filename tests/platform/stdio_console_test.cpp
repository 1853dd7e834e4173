/*
 * Runs the console on real stdio streams and checks how it reports output that cannot be written.
 * Writing to /dev/full fails as on a full disk, and a temporary file collects the error text. A
 * failure shows in three places: output_error, the result of close_output, and one line on the
 * error stream that starts with the program name.
 */
#include "platform/stdio_console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace rw {
namespace {

// What a stream holds, from its start.
std::string contents(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string out;
  // c stays an int so that a 0xFF byte is not taken for EOF.
  for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) out.push_back(static_cast<char>(c));
  return out;
}

const char* const kFull = "prog: standard output: No space left on device\n";

TEST(StdioConsole, AFailedWriteIsNamedOnceAndKept) {
  std::FILE* err = std::tmpfile();
  std::FILE* out = std::fopen("/dev/full", "w");
  ASSERT_NE(out, nullptr);
  StdioConsole console(nullptr, out, true, err, "prog");
  console.write("Read command \n");
  EXPECT_EQ(console.output_error(), "standard output: No space left on device");
  // This write meets an output that has already failed; the error stream must still hold a single
  // line.
  console.write("AD:     0  ff \n");
  EXPECT_FALSE(console.close_output());
  EXPECT_EQ(console.output_error(), "standard output: No space left on device");
  EXPECT_EQ(contents(err), kFull);
  std::fclose(err);
}

// Text a stream still holds fails only when it is flushed at the close.
TEST(StdioConsole, AFailedCloseIsNamed) {
  std::FILE* err = std::tmpfile();
  std::FILE* out = std::fopen("/dev/full", "w");
  ASSERT_NE(out, nullptr);
  // setvbuf must come before any output on the stream. The 18 characters below fit in the 4096
  // bytes, so nothing fails until the flush.
  ASSERT_EQ(std::setvbuf(out, nullptr, _IOFBF, 4096), 0);
  std::fputs("held in the buffer", out);
  StdioConsole console(nullptr, out, true, err, "prog");
  EXPECT_EQ(console.output_error(), "");
  EXPECT_FALSE(console.close_output());
  EXPECT_EQ(console.output_error(), "standard output: No space left on device");
  EXPECT_EQ(contents(err), kFull);
  std::fclose(err);
}

TEST(StdioConsole, AWorkingOutputSaysNothing) {
  std::FILE* err = std::tmpfile();
  std::FILE* out = std::tmpfile();
  StdioConsole console(nullptr, out, true, err, "prog");
  console.write("Read command \n");
  EXPECT_EQ(console.output_error(), "");
  EXPECT_EQ(contents(out), "Read command \n");
  EXPECT_TRUE(console.close_output());
  EXPECT_EQ(contents(err), "");
  std::fclose(err);
}

}  // namespace
}  // namespace rw
