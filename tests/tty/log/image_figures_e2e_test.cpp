// The job log names the image of a Write or a Verify with the file's own
// figures: its size, CRC-32 and 16-bit sum of its bytes as they are on the
// disk, however much of it the window took and however the program passed
// over the bytes before the window.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/crc32_ref.h"
#include "tty/tty_run.h"

namespace rw {
namespace {

std::string image_field(const std::string& log) {
  std::istringstream in(log);
  std::string last;
  for (std::string l; std::getline(in, l);) last = l;
  const std::size_t at = last.find("\"image\":{");
  if (at == std::string::npos) return {};
  return last.substr(at, last.find('}', at) + 1 - at);
}

std::string expected_image(const std::string& name, const std::string& format,
                           const std::string& bytes) {
  unsigned sum = 0;
  for (const unsigned char b : bytes) sum += b;
  char text[200];
  std::snprintf(text, sizeof text,
                "\"image\":{\"name\":\"%s\",\"format\":\"%s\",\"bytes\":%zu,\"crc32\":\"%08x\","
                "\"sum16\":\"%04x\"}",
                name.c_str(), format.c_str(), bytes.size(), test::crc32_bitwise(bytes),
                sum & 0xFFFF);
  return text;
}

TEST(ImageFigures, TheFileAsOnTheDiskWhateverTheWindowTook) {
  test::Workspace ws;
  const std::string hex = ws.read("pattern27256.hex");
  ws.write("big.bin", test::pattern(200000, 3));
  ws.write("small.bin", test::pattern(100000, 5));
  // A text file's bytes after its 1Ah end mark belong to the file too.
  ws.write("marked.hex", hex + "\x1a" + "left after the end mark\r\n");
  struct Case {
    const char* what;
    std::vector<std::string> job;
    std::string sim;
    std::string file;
    std::string format;
  };
  const std::vector<Case> cases = {
      {"a text file with its CR LF",
       {"--write=pattern27256.hex"},
       "erase=1",
       "pattern27256.hex",
       "ihex32"},
      // The window starts past the first block: the bytes before it are passed
      // over by a seek, never read for the data.
      {"a window far into the file",
       {"--write=big.bin", "--top=0x20000", "--count=8000"},
       "erase=1",
       "big.bin",
       "bin"},
      {"a window that ends early",
       {"--write=small.bin", "--count=8000"},
       "erase=1",
       "small.bin",
       "bin"},
      {"a Verify", {"--verify=marked.hex"}, "", "marked.hex", "ihex32"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"--batch", "--device=27C256", "--log=jobs.jsonl"};
    args.insert(args.end(), c.job.begin(), c.job.end());
    const test::TtyResult r = test::run_tty(ws, args, "", {"ROMW_SIM=" + c.sim});
    EXPECT_LE(r.status, 1) << r.err;  // the Verify may differ: the figures are the file's
    EXPECT_EQ(image_field(ws.read("jobs.jsonl")), expected_image(c.file, c.format, ws.read(c.file)))
        << r.err;
  }
}

}  // namespace
}  // namespace rw
