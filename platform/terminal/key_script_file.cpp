#include "platform/terminal/key_script_file.h"

#include <filesystem>

#include "platform/terminal/headless_session.h"
#include "platform/terminal/key_script.h"

namespace rw {
namespace {

// The script is parsed in pieces of about this many bytes.
constexpr std::size_t kPiece = 1 << 16;
// Of a message about an unknown key, this much is shown.
constexpr std::size_t kShown = 80;

bool continuation(int c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::unique_ptr<KeyScriptFile> KeyScriptFile::open(const std::string& path, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    // Read whole, as it cannot be read a second time.
    auto keys = load_key_script(path, error);
    if (!keys) return nullptr;
    std::unique_ptr<KeyScriptFile> f(new KeyScriptFile());
    f->whole_ = std::move(*keys);
    return f;
  }
  std::unique_ptr<KeyScriptFile> f(new KeyScriptFile());
  f->in_.open(path, std::ios::binary);
  if (!f->in_) {
    error = "cannot read key script " + path;
    return nullptr;
  }
  f->streaming_ = true;
  // The check: every piece parsed and dropped.
  while (f->parse_piece()) f->keys_.clear();
  if (!f->error_.empty()) {
    error = f->error_;
    return nullptr;
  }
  f->in_.clear();
  f->in_.seekg(0);
  f->pos_ = f->len_ = 0;
  f->back_ = -1;
  if (!f->in_) {
    error = "cannot read key script " + path;
    return nullptr;
  }
  return f;
}

int KeyScriptFile::get() {
  if (back_ >= 0) {
    const int c = back_;
    back_ = -1;
    return c;
  }
  for (;;) {
    if (pos_ == len_) {
      in_.read(buf_.data(), static_cast<std::streamsize>(buf_.size()));
      len_ = static_cast<std::size_t>(in_.gcount());
      pos_ = 0;
      if (len_ == 0) return -1;
    }
    const int c = static_cast<unsigned char>(buf_[pos_++]);
    if (c != '\n' && c != '\r') return c;
  }
}

// A piece is script text that parse_key_script takes as it would take it
// inside the whole script: it ends before a byte that begins a character,
// outside a key name ("{...}") and not between the two "{" of "{{".
bool KeyScriptFile::parse_piece() {
  std::string text;
  bool in_name = false;
  for (;;) {
    int c = get();
    if (c < 0) break;
    if (text.size() >= kPiece && !in_name && !continuation(c)) {
      back_ = c;  // the first byte of the next piece
      break;
    }
    text.push_back(static_cast<char>(c));
    if (in_name) {
      in_name = c != '}';
    } else if (c == '{') {
      const int d = get();
      if (d == '{') {
        text.push_back('{');
      } else {
        in_name = true;
        back_ = d;
      }
    }
  }
  if (text.empty()) return false;
  std::string error;
  auto keys = parse_key_script(text, &error);
  if (!keys) {
    if (error.size() > kShown) error = error.substr(0, kShown) + "...";
    error_ = error;
    return false;
  }
  keys_.insert(keys_.end(), keys->begin(), keys->end());
  return true;
}

std::optional<uint8_t> KeyScriptFile::next() {
  if (!streaming_) {
    if (whole_next_ >= whole_.size()) return std::nullopt;
    return whole_[whole_next_++];
  }
  while (keys_.empty()) {
    if (!parse_piece()) return std::nullopt;
  }
  const uint8_t k = keys_.front();
  keys_.pop_front();
  return k;
}

}  // namespace rw
