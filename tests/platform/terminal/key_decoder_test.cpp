#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/text/sjis.h"

namespace rw {
namespace {

// Feeds all bytes at once (1 ms apart, well inside the timeout) and lets the
// timeout pass at the end.
std::vector<int> decode(std::string_view bytes, KeyDecoder d = KeyDecoder()) {
  int64_t t = 1000;
  for (char c : bytes) d.feed(static_cast<uint8_t>(c), t++);
  d.idle(t + 1000);
  std::vector<int> keys;
  while (auto k = d.next_key()) keys.push_back(*k);
  return keys;
}

using Keys = std::vector<int>;

TEST(KeyDecoder, CursorAndHomeKeysOfCommonTerminals) {
  struct Case {
    const char* terminal;
    const char* bytes;
    Keys keys;
  };
  const Case cases[] = {
      // xterm (and tmux, screen, gnome-terminal, konsole) in normal cursor mode
      {"xterm up down right left", "\x1b[A\x1b[B\x1b[C\x1b[D", {0x0B, 0x0A, 0x0C, 0x08}},
      {"xterm home", "\x1b[H", {0x1A}},
      {"xterm end", "\x1b[F", {}},
      // xterm application cursor mode, VT100 application mode
      {"application mode arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {0x0B, 0x0A, 0x0C, 0x08}},
      {"application mode home, end", "\x1bOH\x1bOF", {0x1A}},
      // tmux, screen, Linux console, VT220: Home and End as ~ sequences
      {"tmux home end", "\x1b[1~\x1b[4~", {0x1A}},
      // rxvt, urxvt
      {"rxvt home end", "\x1b[7~\x1b[8~", {0x1A}},
      {"rxvt shift home, ctrl home", "\x1b[7$\x1b[7^\x1b[8$", {0x1A, 0x1A}},
      {"rxvt shift arrows", "\x1b[a\x1b[b\x1b[c\x1b[d", {0x0B, 0x0A, 0x0C, 0x08}},
      {"rxvt ctrl arrows", "\x1bOa\x1bOb\x1bOc\x1bOd", {0x0B, 0x0A, 0x0C, 0x08}},
      // modifiers in the xterm form
      {"xterm ctrl up, shift home", "\x1b[1;5A\x1b[1;2H", {0x0B, 0x1A}},
      {"xterm alt down (old form)", "\x1bO3B", {0x0A}},
      // keys without a counterpart are dropped whole
      {"function keys", "\x1bOP\x1b[15~\x1b[24;2~", {}},
      {"linux console F1", "\x1b[[A", {}},
      {"insert delete", "\x1b[2~\x1b[3~", {}},
      // page up and down scroll the message window back and on
      {"page up, page down, ctrl page up", "\x1b[5~\x1b[6~\x1b[5;5~", {0x12, 0x13, 0x12}},
      {"focus in and out", "\x1b[I\x1b[O", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.terminal;
}

TEST(KeyDecoder, EnterBackspaceCtrlCAndPlainKeys) {
  struct Case {
    const char* what;
    const char* bytes;
    Keys keys;
  };
  const Case cases[] = {
      {"enter", "\r", {0x0D}},
      {"keypad enter (application keypad)", "\x1bOM", {0x0D}},
      {"backspace as DEL and as BS", "\x7f\x08", {0x08, 0x08}},
      {"ctrl-c is a key", "\x03", {0x03}},
      // Its raw byte is the code of HOME/CLR, which the message window waits
      // for: Ctrl-Z must never arrive as that key.
      {"ctrl-z asks for a stop, is no HOME/CLR", "\x1a", {KeyDecoder::suspend_request}},
      {"text", "a1-Z", {'a', '1', '-', 'Z'}},
      {"keypad digits in application mode", "\x1bOq\x1bOy\x1bOm", {'1', '9', '-'}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.what;
}

TEST(KeyDecoder, EscTimeoutSetting) {
  struct Case {
    const char* text;
    int64_t ms;
  };
  const Case cases[] = {
      {nullptr, 60}, {"", 60},     {"250", 250}, {"1", 1},     {"5000", 5000},
      {"0", 60},     {"5001", 60}, {"-5", 60},   {"20ms", 60}, {"99999999999999999999", 60},
  };
  for (const Case& c : cases)
    EXPECT_EQ(esc_timeout_setting(c.text), c.ms) << (c.text != nullptr ? c.text : "(none)");
}

TEST(KeyDecoder, LoneEscWaitsForTheTimeout) {
  KeyDecoder d(50);
  d.feed(0x1B, 100);
  EXPECT_FALSE(d.has_key());
  ASSERT_TRUE(d.deadline().has_value());
  EXPECT_EQ(*d.deadline(), 150);
  d.idle(149);
  EXPECT_FALSE(d.has_key());
  d.idle(150);
  EXPECT_EQ(d.next_key(), 0x1B);
  EXPECT_FALSE(d.deadline().has_value());
}

TEST(KeyDecoder, BytesAfterTheTimeoutStartAfresh) {
  // ESC, then "[A" typed by hand long after: ESC, "[", "A" - not an arrow.
  KeyDecoder d(50);
  d.feed(0x1B, 0);
  d.feed('[', 200);
  d.feed('A', 400);
  d.idle(1000);
  Keys keys;
  while (auto k = d.next_key()) keys.push_back(*k);
  EXPECT_EQ(keys, (Keys{0x1B, '[', 'A'}));
  // A sequence split across reads but within the timeout is still one key.
  d.feed(0x1B, 2000);
  d.feed('[', 2040);
  d.feed('B', 2080);
  EXPECT_EQ(d.next_key(), 0x0A);
  EXPECT_FALSE(d.has_key());
}

TEST(KeyDecoder, EscFollowedByOtherKeys) {
  EXPECT_EQ(decode("\x1b\x1b"), (Keys{0x1B, 0x1B}));
  EXPECT_EQ(decode("\x1bx"), (Keys{0x1B, 'x'}));        // Alt-x
  EXPECT_EQ(decode("\x1b\x1b[A"), (Keys{0x1B, 0x0B}));  // ESC, then up
  EXPECT_EQ(decode("\x1b["), (Keys{0x1B, '['}));        // Alt-[ and nothing more
  EXPECT_EQ(decode("\x1b[1;"), (Keys{}));               // a cut-off sequence is dropped
  EXPECT_EQ(decode("\x1b[1\r"), (Keys{0x0D}));          // a broken one too
}

TEST(KeyDecoder, OverlongSequenceIsSkippedToItsEnd) {
  std::string seq = "\x1b[" + std::string(100, '1') + "~x";
  EXPECT_EQ(decode(seq), (Keys{'x'}));
}

TEST(KeyDecoder, Utf8CharactersBecomeShiftJisBytes) {
  std::string ga = sjis("画");
  EXPECT_EQ(decode("a画ｱ"),
            (Keys{'a', static_cast<uint8_t>(ga[0]), static_cast<uint8_t>(ga[1]), 0xB1}));
  EXPECT_EQ(decode("\xe7\x94x"), (Keys{'x'}));  // half a character is dropped
  EXPECT_EQ(decode("\xff\x80y"), (Keys{'y'}));
  // A Shift-JIS terminal's bytes pass unchanged.
  EXPECT_EQ(decode("\x89\xe6", KeyDecoder(50, false)), (Keys{0x89, 0xE6}));
}

}  // namespace
}  // namespace rw
