/*
 * Expands the single number field of an image name by hand, and passes a name without one through
 * unchanged.
 */
#include "platform/sim/sim_image_name.h"

namespace rw {

std::optional<std::string> sim_image_name(std::string_view pattern, int part) {
  const std::size_t at = pattern.find('%');
  if (at == std::string_view::npos) return std::string(pattern);
  std::string_view field = pattern.substr(at + 1);
  std::size_t width = 0;
  if (field.starts_with('0')) {
    if (field.size() < 2 || field[1] < '1' || field[1] > '9') return std::nullopt;
    width = static_cast<std::size_t>(field[1] - '0');
    field.remove_prefix(2);
  }
  if (!field.starts_with('d')) return std::nullopt;
  const std::string_view rest = field.substr(1);
  if (rest.find('%') != std::string_view::npos) return std::nullopt;
  std::string number = std::to_string(part);
  // With width 3, part 7 becomes 007, while part 1234 keeps all its digits: the width pads and
  // never cuts.
  if (number.size() < width) number.insert(0, width - number.size(), '0');
  return std::string(pattern.substr(0, at)) + number + std::string(rest);
}

}  // namespace rw
