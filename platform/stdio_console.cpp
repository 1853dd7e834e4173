/*
 * Connects the console interface to C streams, converting between Shift-JIS inside the program and
 * UTF-8 outside where the locale needs it. Both read functions share read_bounded and differ only
 * in that conversion. Output failures from write and close_output meet in output_failed, which
 * keeps the first one.
 */
#include "platform/stdio_console.h"

#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>
#include <utility>

#include "core/base/text/sjis.h"

namespace rw {

StdioConsole::StdioConsole(std::FILE* in, std::FILE* out, bool sjis_locale, std::FILE* err,
                           std::string program)
    : in_(in), out_(out), err_(err), sjis_locale_(sjis_locale), program_(std::move(program)) {
  err_terminal_ = err_ != nullptr && ::isatty(::fileno(err_)) == 1;
}

bool StdioConsole::locale_is_sjis() {
  // A C program starts in the "C" locale, so nl_langinfo would not report the user's character set
  // without this call.
  std::setlocale(LC_CTYPE, "");
  std::string cs = nl_langinfo(CODESET);
  for (auto& c : cs) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return cs == "SHIFT_JIS" || cs == "SJIS" || cs == "CP932" || cs == "WINDOWS-31J" ||
         cs == "SHIFT-JIS";
}

void StdioConsole::output_failed(int error) {
  if (!output_error_.empty()) return;
  output_error_ = std::string("standard output: ") + std::strerror(error);
  write_error((program_.empty() ? std::string() : program_ + ": ") + output_error_ + "\n");
}

void StdioConsole::write(std::string_view text) {
  if (out_ == nullptr) return;
  bool ascii = true;
  for (unsigned char c : text) {
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  }
  // Declared outside the block because text becomes a view into it and is used by fwrite below.
  std::string converted;
  if (!ascii && !sjis_locale_) {
    converted = sjis_to_utf8(text);
    text = converted;
  }
  // Cleared so that an old errno is not reported as the reason; EIO is used when the failed call
  // sets none.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0) {
    output_failed(errno != 0 ? errno : EIO);
    // The stream's error stays set; the next write tries again all the same.
    std::clearerr(out_);
  }
}

bool StdioConsole::close_output() {
  if (out_ == nullptr) return output_error_.empty();
  errno = 0;
  const bool flushed = std::fflush(out_) == 0;
  // Saved at once, as fclose may overwrite errno.
  const int flush_error = errno;
  errno = 0;
  const bool closed = std::fclose(out_) == 0;
  const int close_error = errno;
  // The stream is gone even if fclose failed, so it must not be used or closed again.
  out_ = nullptr;
  if (!flushed) output_failed(flush_error != 0 ? flush_error : EIO);
  if (!closed) output_failed(close_error != 0 ? close_error : EIO);
  return output_error_.empty();
}

void StdioConsole::write_error(std::string_view text) {
  if (err_ == nullptr) return;
  std::fwrite(text.data(), 1, text.size(), err_);
  std::fflush(err_);
}

// Returns nullopt on a stop request, an interrupted read or end of input before any byte; the
// first two discard a partial line. An empty line gives an empty string, and a last line without a
// newline is still returned.
std::optional<std::string> StdioConsole::read_bounded() {
  std::string line;
  line.reserve(64);
  bool any = false;
  for (;;) {
    if (stop_ != nullptr && stop_->requested()) return std::nullopt;
    const int c = std::fgetc(in_);
    if (c == EOF) {
      // A signal interrupted the wait: the caller looks at why.
      if (std::ferror(in_) && errno == EINTR) {
        std::clearerr(in_);
        return std::nullopt;
      }
      break;
    }
    any = true;
    if (c == '\n') break;
    // Excess bytes are still consumed, so the next call starts at the next line.
    if (line.size() < kLineMax) line.push_back(static_cast<char>(c));
  }
  if (!any) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::optional<std::string> StdioConsole::read_raw_line() { return read_bounded(); }

std::optional<std::string> StdioConsole::read_line() {
  std::optional<std::string> line = read_bounded();
  if (line && !sjis_locale_) {
    bool ascii = true;
    for (unsigned char ch : *line) ascii = ascii && ch < 0x80;
    if (!ascii) *line = sjis(*line);
  }
  return line;
}

}  // namespace rw
