#include "core/transfer/diagnosis/line_diagnosis.h"

#include <algorithm>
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

// What the differences say of one address line that would not switch.
enum class LineFit {
  no,           // some difference the line does not explain
  reads_back,   // each read the image's byte of the address with the bit changed
  shared_cell,  // each holds both addresses' bytes programmed into one cell
  undecided,    // nothing against it, but the image at some changed address is unknown
};

LineFit address_fit(const DiagnosisInput& in, int32_t flip) {
  const bool side = (in.differences.front().address & flip) != 0;
  bool reads_back = true;
  bool shared = true;
  bool unknown = false;
  for (const ReadDifference& d : in.differences) {
    const int other = in.wanted(d.address ^ flip);
    if (other < 0) {
      unknown = true;
      continue;
    }
    // A part whose cells only clear bits, programmed through both addresses.
    shared = shared && d.read == (d.wanted & other);
    reads_back = reads_back && ((d.address & flip) != 0) == side && d.read == other;
    if (!reads_back && !shared) return LineFit::no;
  }
  if (unknown) return LineFit::undecided;
  return reads_back ? LineFit::reads_back : LineFit::shared_cell;
}

std::string block(int32_t at, int32_t size) {
  return strf("%04x-%04x", static_cast<unsigned>(at), static_cast<unsigned>(at + size - 1));
}

// An address line that does not switch. Where the image at the changed
// addresses is unknown (a verify reads its source as it goes), the lines
// from the first such one up are not judged: `undecided` says so.
std::optional<std::string> address_line(const DiagnosisInput& in, std::string& undecided) {
  if (!in.wanted) return std::nullopt;
  const int byte_shift = in.data_width == 16 ? 1 : 0;
  for (int line = 0; line < in.address_width && line + byte_shift < 31; ++line) {
    const int32_t flip = int32_t{1} << (line + byte_shift);
    const LineFit fit = address_fit(in, flip);
    if (fit == LineFit::no) continue;
    const int32_t at = in.differences.front().address & ~(flip - 1);
    const int32_t from = at ^ flip;
    const std::string pin = pin_words(in.pins, in.pins ? in.pins->address : nullptr, line, false);
    if (fit == LineFit::undecided) {
      if (undecided.empty())
        undecided = strf(
            "address lines from A%d up could not be checked: the image was not "
            "read where they would read from",
            line);
      continue;
    }
    if (fit == LineFit::shared_cell) {
      return strf(
          "address line A%d does not switch: %s and %s were programmed into the same "
          "cells%s",
          line, block(std::min(at, from), flip).c_str(), block(std::max(at, from), flip).c_str(),
          pin.c_str());
    }
    return strf("address line A%d does not switch: the data of %s reads back at %s%s", line,
                block(from, flip).c_str(), block(at, flip).c_str(), pin.c_str());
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
  std::string undecided;
  if (auto s = address_line(in, undecided)) return {*s};
  if (auto s = lane_of_set(in)) return {*s};
  std::vector<std::string> out;
  if (auto s = byte_lane(in)) out.push_back(*s);
  for (std::string& s : counts(in)) out.push_back(std::move(s));
  // A line the image read so far could not judge is no line ruled out.
  if (!undecided.empty()) out.back() = undecided;
  return out;
}

}  // namespace rw
