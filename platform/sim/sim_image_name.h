// The image file of each part of a production run: ROMW_SIM=image=part%03d.img
// names part001.img, part002.img ... The name is read here field by field
// and never handed to a formatting function.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rw {

// The name of the part-th part's image (part 1, 2 ...): one field "%d" or
// "%0Nd" (N 1 to 9) in the name is the part number in decimal, "%0Nd"
// padded with zeros to N digits; a name without "%" names the same file for
// every part. Nothing for a name with any other "%" (a second field, "%%",
// "%s", "%5d"): the setting is refused.
std::optional<std::string> sim_image_name(std::string_view pattern, int part);

}  // namespace rw
