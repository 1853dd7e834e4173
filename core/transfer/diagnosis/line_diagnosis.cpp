#include "core/transfer/diagnosis/line_diagnosis.h"

#include <array>
#include <optional>

#include "core/base/text/strf.h"

namespace rw {

namespace {

// The part's data bits that differ at d, and which of them read 1: on a
// 16-bit part the odd byte is D8-D15.
struct PartBits {
  uint32_t differ = 0;
  uint32_t read_one = 0;
};

PartBits part_bits(const DiagnosisInput& in, const ReadDifference& d) {
  const int shift = in.data_width == 16 && (d.address & 1) != 0 ? 8 : 0;
  const uint32_t differ = static_cast<uint32_t>(d.wanted ^ d.read) << shift;
  return {differ, (static_cast<uint32_t>(d.read) << shift) & differ};
}

std::string pin_words(const SocketPinMap* pins, const uint8_t* lines, int line, bool part_size) {
  if (pins == nullptr || lines[line] == 0) return "";
  if (!part_size) return strf(" (socket pin %d)", lines[line]);
  return strf(" (socket pin %d on a %d-pin part)", lines[line], pins->pin_count);
}

// One data line accounts for every difference, at one level.
std::optional<std::string> data_line(const DiagnosisInput& in) {
  const PartBits first = part_bits(in, in.differences.front());
  if ((first.differ & (first.differ - 1)) != 0) return std::nullopt;  // more than one bit
  for (const ReadDifference& d : in.differences) {
    const PartBits b = part_bits(in, d);
    if (b.differ != first.differ || b.read_one != first.read_one) return std::nullopt;
  }
  int line = 0;
  while ((first.differ >> line) != 1) ++line;
  const int level = first.read_one != 0 ? 1 : 0;
  return strf("data line D%d reads %d at all %zu differences: a stuck or open data line%s", line,
              level, in.differences.size(),
              pin_words(in.pins, in.pins ? in.pins->data : nullptr, line, true).c_str());
}

// Every difference read the image's byte of the address with one address
// bit changed, and all of them lie on the same side of that bit.
std::optional<std::string> address_line(const DiagnosisInput& in) {
  if (!in.wanted) return std::nullopt;
  const int byte_shift = in.data_width == 16 ? 1 : 0;
  for (int line = 0; line < in.address_width && line + byte_shift < 31; ++line) {
    const int32_t flip = int32_t{1} << (line + byte_shift);
    const bool side = (in.differences.front().address & flip) != 0;
    bool all = true;
    for (const ReadDifference& d : in.differences) {
      if (((d.address & flip) != 0) != side || in.wanted(d.address ^ flip) != d.read) {
        all = false;
        break;
      }
    }
    if (!all) continue;
    const int32_t at = in.differences.front().address & ~(flip - 1);
    const int32_t from = at ^ flip;
    return strf("address line A%d does not switch: the data of %04x-%04x reads back at %04x-%04x%s",
                line, static_cast<unsigned>(from), static_cast<unsigned>(from + flip - 1),
                static_cast<unsigned>(at), static_cast<unsigned>(at + flip - 1),
                pin_words(in.pins, in.pins ? in.pins->address : nullptr, line, false).c_str());
  }
  return std::nullopt;
}

// The part holds another lane of the image at every difference.
std::optional<std::string> lane_of_set(const DiagnosisInput& in) {
  if (in.lanes < 2 || in.lane < 0 || !in.lane_wanted) return std::nullopt;
  for (int other = 0; other < in.lanes; ++other) {
    if (other == in.lane) continue;
    bool all = true;
    for (const ReadDifference& d : in.differences) {
      if (in.lane_wanted(other, d.address) != d.read) {
        all = false;
        break;
      }
    }
    if (all)
      return strf("this part holds lane %d of %d; its job is lane %d", other, in.lanes, in.lane);
  }
  return std::nullopt;
}

// On a 16-bit part: the differences lie in one byte lane only.
std::optional<std::string> byte_lane(const DiagnosisInput& in) {
  if (in.data_width != 16) return std::nullopt;
  const int32_t odd = in.differences.front().address & 1;
  for (const ReadDifference& d : in.differences)
    if ((d.address & 1) != odd) return std::nullopt;
  return odd != 0 ? "only the odd bytes (D8-D15) differ" : "only the even bytes (D0-D7) differ";
}

// Per data line, how many differences read 0 where 1 was wanted and the
// reverse; then the totals.
std::vector<std::string> counts(const DiagnosisInput& in) {
  std::array<long, 16> read_zero{};
  std::array<long, 16> read_one{};
  long cleared = 0;
  long set = 0;
  for (const ReadDifference& d : in.differences) {
    const PartBits b = part_bits(in, d);
    for (int line = 0; line < 16; ++line) {
      const uint32_t bit = uint32_t{1} << line;
      if ((b.differ & bit) == 0) continue;
      if ((b.read_one & bit) != 0) {
        ++read_one[static_cast<std::size_t>(line)];
        ++set;
      } else {
        ++read_zero[static_cast<std::size_t>(line)];
        ++cleared;
      }
    }
  }
  std::string lines =
      "differences by data line (read 0 where 1 was wanted/read 1 where 0 was wanted):";
  for (std::size_t line = 0; line < 16; ++line) {
    if (read_zero[line] + read_one[line] == 0) continue;
    lines += strf(" D%zu %ld/%ld", line, read_zero[line], read_one[line]);
  }
  return {strf("%zu differences: %ld bits read 0 where 1 was wanted, %ld read 1 where 0 was wanted",
               in.differences.size(), cleared, set),
          lines, "no single line explains the differences"};
}

}  // namespace

std::vector<std::string> diagnose_differences(const DiagnosisInput& in) {
  if (in.differences.size() < kDiagnosisMinDifferences) return {};
  if (auto s = data_line(in)) return {*s};
  if (auto s = address_line(in)) return {*s};
  if (auto s = lane_of_set(in)) return {*s};
  std::vector<std::string> out;
  if (auto s = byte_lane(in)) out.push_back(*s);
  for (std::string& s : counts(in)) out.push_back(std::move(s));
  return out;
}

}  // namespace rw
