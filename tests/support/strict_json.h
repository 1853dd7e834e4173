// A strict reader of one JSON text as RFC 8259 has it, and nothing more:
// valid UTF-8 throughout (no overlong form, no encoded surrogate, nothing
// past U+10FFFF), no raw control character in a string, every \u
// surrogate in a pair, numbers by the grammar (no NaN, no leading zero, no
// "+"), no duplicate key in an object, nothing after the value. Lenient
// parsers take most of these; a consumer of the job log may not.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace rw::test {

// Checks a text by recursive descent and builds no tree of values; the answer is just a message,
// empty on success. object_problem makes a private reader for one call, and value() picks a method
// by the next byte, with object() and array() calling value() again for what they hold. The
// methods share the cursor at_, which moves only forward, and a false return passes straight up to
// object_problem, which hands back error_.
class StrictJson {
 public:
  // Empty when text is one JSON object; else what is wrong and where.
  static std::string object_problem(std::string_view text) {
    StrictJson j(text);
    j.blanks();
    if (j.peek() != '{') return j.fail("not an object");
    if (!j.value(0)) return j.error_;
    j.blanks();
    // value() stops right after the closing brace, so a second value or stray bytes show up only
    // here.
    if (j.at_ != text.size()) return j.fail("text after the value");
    return {};
  }

 private:
  explicit StrictJson(std::string_view text) : s_(text) {}

  // The cast keeps bytes of 80h and up positive, so -1 can only mean the end of the text. It also
  // falls outside each range the callers test, so they need no end check of their own.
  int peek() const { return at_ < s_.size() ? static_cast<unsigned char>(s_[at_]) : -1; }
  std::string fail(const std::string& what) {
    // The first message stays, with the offset the cursor had at that moment.
    if (error_.empty()) error_ = what + " at byte " + std::to_string(at_);
    return error_;
  }
  // Returns false so that a caller can record the problem and give up in one statement.
  bool bad(const std::string& what) {
    fail(what);
    return false;
  }
  void blanks() {
    while (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r') ++at_;
  }
  bool literal(std::string_view word) {
    // Compares only the word's own length: "truex" passes here and is refused by the caller, which
    // finds x where a comma or a closing mark must be.
    if (s_.substr(at_, word.size()) != word) return bad("unknown word");
    at_ += word.size();
    return true;
  }

  bool value(int depth) {
    // Bounds the recursion, and so the stack. The outermost object has depth 0, so a value at
    // depth 64 is still read and one at 65 is refused.
    if (depth > 64) return bad("nested too deep");
    blanks();
    switch (peek()) {
      case '{':
        return object(depth);
      case '[':
        return array(depth);
      case '"': {
        std::string ignored;
        return string(ignored);
      }
      case 't':
        return literal("true");
      case 'f':
        return literal("false");
      case 'n':
        return literal("null");
      default:
        return number();
    }
  }

  bool object(int depth) {
    ++at_;
    std::set<std::string> keys;
    blanks();
    if (peek() == '}') {
      ++at_;
      return true;
    }
    for (;;) {
      blanks();
      if (peek() != '"') return bad("a key that is no string");
      std::string key;
      if (!string(key)) return false;
      // The set belongs to this object alone, so a nested object may use the same key again.
      if (!keys.insert(key).second) return bad("key \"" + key + "\" twice");
      blanks();
      if (peek() != ':') return bad("no colon after a key");
      ++at_;
      // A comma leads back to the key test, so a trailing comma as in {"a":1,} fails there on the
      // brace.
      if (!value(depth + 1)) return false;
      blanks();
      if (peek() == ',') {
        ++at_;
        continue;
      }
      if (peek() == '}') {
        ++at_;
        return true;
      }
      return bad("no comma or brace after a member");
    }
  }

  bool array(int depth) {
    ++at_;
    blanks();
    if (peek() == ']') {
      ++at_;
      return true;
    }
    for (;;) {
      if (!value(depth + 1)) return false;
      blanks();
      if (peek() == ',') {
        ++at_;
        continue;
      }
      if (peek() == ']') {
        ++at_;
        return true;
      }
      return bad("no comma or bracket after an element");
    }
  }

  bool digits() {
    const std::size_t from = at_;
    while (peek() >= '0' && peek() <= '9') ++at_;
    return at_ > from;
  }

  // Takes the longest number at the cursor and leaves the rest to the caller. A leading 0 ends the
  // integer part, so [01] stops after the 0 and array() refuses the 1.
  bool number() {
    if (peek() == '-') ++at_;
    if (peek() == '0') {
      ++at_;
    } else if (!(peek() >= '1' && peek() <= '9') || !digits()) {
      return bad("no value");
    }
    if (peek() == '.') {
      ++at_;
      if (!digits()) return bad("no digit after the point");
    }
    if (peek() == 'e' || peek() == 'E') {
      ++at_;
      if (peek() == '+' || peek() == '-') ++at_;
      if (!digits()) return bad("no digit in the exponent");
    }
    return true;
  }

  // Builds v from the high digit down: 00e9 gives 14 * 16 + 9 = 233.
  bool hex4(uint32_t& v) {
    v = 0;
    for (int i = 0; i < 4; ++i) {
      const int c = peek();
      int d = -1;
      if (c >= '0' && c <= '9') d = c - '0';
      if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      if (d < 0) return bad("a \\u escape without four hex digits");
      v = v * 16 + static_cast<uint32_t>(d);
      ++at_;
    }
    return true;
  }

  // One UTF-8 character from a lead byte of 80h or more.
  bool utf8() {
    const int lead = peek();
    int more = 0;
    int low = 0x80;
    int high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1;
    } else if (lead == 0xE0) {
      more = 2;
      // E0 with a second byte below A0 would encode something that fits in two bytes.
      low = 0xA0;
    } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
      more = 2;
    } else if (lead == 0xED) {
      more = 2;
      high = 0x9F;  // D800-DFFF are no characters
    } else if (lead == 0xF0) {
      more = 3;
      low = 0x90;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
      more = 3;
    } else if (lead == 0xF4) {
      more = 3;
      // F4 8F BF BF is U+10FFFF, the last code point.
      high = 0x8F;
    } else {
      return bad("a byte that starts no UTF-8 character");
    }
    ++at_;
    for (int i = 0; i < more; ++i) {
      const int c = peek();
      // Only the first byte after the lead has a narrowed range; the later ones take 80 to BF. The
      // end of the text, -1, fails the lower bound.
      if (c < (i == 0 ? low : 0x80) || c > (i == 0 ? high : 0xBF))
        return bad("a UTF-8 character cut short or overlong");
      ++at_;
    }
    return true;
  }

  // Expects the cursor on the opening quote and leaves it after the closing one. The text gathered
  // serves object() as a key; value() throws it away.
  bool string(std::string& text) {
    ++at_;
    for (;;) {
      const int c = peek();
      if (c < 0) return bad("a string without its end");
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20) return bad("a raw control character in a string");
      if (c >= 0x80) {
        const std::size_t from = at_;
        if (!utf8()) return false;
        text.append(s_.substr(from, at_ - from));
        continue;
      }
      ++at_;
      if (c != '\\') {
        text.push_back(static_cast<char>(c));
        continue;
      }
      const int e = peek();
      ++at_;
      if (e == 'u') {
        uint32_t v = 0;
        if (!hex4(v)) return false;
        if (v >= 0xDC00 && v <= 0xDFFF) return bad("a low surrogate alone");
        if (v >= 0xD800 && v <= 0xDBFF) {
          uint32_t low = 0;
          // The length test comes before s_[at_ + 1], so a text ending in the backslash is not
          // read past its end.
          if (peek() != '\\' || at_ + 1 >= s_.size() || s_[at_ + 1] != 'u')
            return bad("a high surrogate alone");
          at_ += 2;
          if (!hex4(low)) return false;
          if (low < 0xDC00 || low > 0xDFFF) return bad("a high surrogate alone");
        }
        text += "\\u" + std::to_string(v);
      } else if (std::string_view("\"\\/bfnrt").find(static_cast<char>(e)) ==
                 std::string_view::npos) {
        return bad("an unknown escape");
      } else {
        text.push_back(static_cast<char>(e));
      }
    }
  }

  // Only a view: the caller's text must outlive the reader, which lasts no longer than
  // object_problem.
  std::string_view s_;
  std::size_t at_ = 0;
  std::string error_;
};

}  // namespace rw::test
