#include "platform/terminal/key_script_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/terminal/headless_session.h"

namespace rw {
namespace {

std::string write_script(const std::string& name, const std::string& text) {
  const std::string path = std::string(ROMW_BINARY_DIR) + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::vector<uint8_t> all_keys(KeyScriptFile& f) {
  std::vector<uint8_t> out;
  while (const auto k = f.next()) out.push_back(*k);
  return out;
}

// Read as a stream, a script gives the keys it gives read whole: pieces end
// neither inside a UTF-8 character, a key name split by a line end, nor a
// "{{", wherever the file's pieces fall.
TEST(KeyScriptFile, StreamedKeysAreThoseOfTheWholeScript) {
  const std::string unit[] = {"ＲＯＭ", "{down}", "{{", "x\r\n", "{en\nter}", "ab", "{1b}", "あ"};
  for (std::size_t shift = 0; shift < 4; ++shift) {
    std::string text(shift, 'y');  // moves every boundary by a byte
    for (std::size_t i = 0; text.size() < 300000; ++i) text += unit[(i * 7 + shift) % 8];
    const std::string path = write_script("stream_keys.txt", text);
    std::string error;
    const auto whole = load_key_script(path, error);
    ASSERT_TRUE(whole) << error;
    auto streamed = KeyScriptFile::open(path, error);
    ASSERT_TRUE(streamed) << error;
    EXPECT_EQ(all_keys(*streamed), *whole) << shift;
    std::remove(path.c_str());
  }
}

// An unknown key name anywhere, the last byte of a large script too, is
// refused before the first key is handed out.
TEST(KeyScriptFile, AnUnknownKeyAnywhereRefusesTheScript) {
  for (const std::string& bad : {std::string("{nokey}"), std::string("{enter")}) {
    const std::string path = write_script("bad_keys.txt", std::string(200000, 'x') + bad);
    std::string error;
    EXPECT_FALSE(KeyScriptFile::open(path, error)) << bad;
    EXPECT_EQ(error.rfind("unknown key in script: {", 0), 0u) << error;
    std::remove(path.c_str());
  }
  std::string error;
  EXPECT_FALSE(KeyScriptFile::open(std::string(ROMW_BINARY_DIR) + "/no_such_keys.txt", error));
  EXPECT_EQ(error.rfind("cannot read key script ", 0), 0u) << error;
}

// A script that cannot be read twice (a pipe) is read whole.
TEST(KeyScriptFile, APipeIsReadWhole) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const std::string text = "ab{enter}";
  ASSERT_EQ(::write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(fds[1]);
  std::string error;
  auto f = KeyScriptFile::open("/dev/fd/" + std::to_string(fds[0]), error);
  ::close(fds[0]);
  ASSERT_TRUE(f) << error;
  EXPECT_EQ(all_keys(*f), (std::vector<uint8_t>{'a', 'b', 0x0D}));
}

}  // namespace
}  // namespace rw
