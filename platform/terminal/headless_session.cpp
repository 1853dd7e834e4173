/*
 * Ties a scripted key source to a screen writer that numbers its dumps. With every_wait, get_key
 * on keys_ runs the hook first, so the sink gets the screen as it stood before that key. Until
 * attach() has been called, dump() writes nothing.
 */
#include "platform/terminal/headless_session.h"

#include <fstream>
#include <sstream>

#include "core/base/text/strf.h"
#include "platform/terminal/screen_dump.h"

namespace rw {

std::optional<std::vector<uint8_t>> load_key_script(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read key script " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string script;
  // Line ends go before parsing, so a {name} broken over two lines still parses.
  for (char c : text.str())
    if (c != '\n' && c != '\r') script.push_back(c);
  return parse_key_script(script, &error);
}

std::string screen_dump_with_attrs(const TextVram& vram) {
  std::string out;
  for (int r = 0; r < TextVram::rows - 1; ++r) {
    std::string text = screen_line(vram, r, false);
    out += text + "    |" + attr_line(vram, r) + "\n";
  }
  return out;
}

HeadlessSession::HeadlessSession(std::vector<uint8_t> keys, Dumps dumps, bool with_attrs,
                                 std::function<void(std::string_view)> sink)
    : keys_(std::move(keys)), with_attrs_(with_attrs), sink_(std::move(sink)) {
  // The hook keeps this, so the session must stay at its address while keys_ is in use.
  if (dumps == Dumps::every_wait) keys_.on_wait([this] { dump(); });
}

HeadlessSession::HeadlessSession(std::unique_ptr<KeyScriptFile> script, Dumps dumps,
                                 bool with_attrs, std::function<void(std::string_view)> sink)
    : HeadlessSession(std::vector<uint8_t>{}, dumps, with_attrs, std::move(sink)) {
  script_ = std::move(script);
  // The stored keys start empty; any added through keys() are still handed out before the
  // stream's.
  keys_.stream_from([this] { return script_->next(); });
}

void HeadlessSession::dump() {
  if (vram_ == nullptr) return;
  ++count_;
  std::string out = strf("--- screen %d ---\n", count_);
  out += with_attrs_ ? screen_dump_with_attrs(*vram_) : screen_dump(*vram_);
  sink_(out);
}

}  // namespace rw
