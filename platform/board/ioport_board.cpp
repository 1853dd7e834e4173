/*
 * Reaches the board's I/O ports and finds out from a port listing whether a driver holds them. The
 * claim check works only on the text it is given and touches no port. A board comes into being
 * only after the port request succeeds, and its reads and writes then go through the
 * PortInstructions object it was opened with. Where port I/O is not available the request fails
 * with a reason.
 */
#include "platform/board/ioport_board.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__))
#include <sys/io.h>
#define ROMW_HAVE_IOPORTS 1
#else
#define ROMW_HAVE_IOPORTS 0
#endif

namespace rw {

namespace {

constexpr unsigned long kFirstPort = 0xD0;
// The count is 15, so the last port is first + count - 1 = DEh.
constexpr unsigned long kPortCount = 0xDF - 0xD0;  // D0h-DEh

// One line of the listing, with both bounds inclusive.
struct Range {
  std::size_t depth = 0;  // leading blanks: nested inside the ranges above
  unsigned long first = 0;
  unsigned long last = 0;
  std::string line;
};

// "  00c0-00df : dma2"; false for a line of another shape.
bool parse_range(std::string_view line, Range& r) {
  r.depth = line.find_first_not_of(' ');
  if (r.depth == std::string_view::npos) return false;
  std::string_view rest = line.substr(r.depth);
  const std::size_t dash = rest.find('-');
  const std::size_t colon = rest.find(" : ");
  // The last test rejects a line whose only dash is in the name, such as "0060 : a-b".
  if (dash == std::string_view::npos || colon == std::string_view::npos || dash > colon) {
    return false;
  }
  auto hex = [](std::string_view t, unsigned long& v) {
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v, 16);
    // from_chars stops at the first character that is no hex digit, so the end pointer must be
    // compared to refuse trailing text.
    return !t.empty() && ec == std::errc() && p == t.data() + t.size();
  };
  r.line = std::string(rest.substr(0, rest.find_last_not_of(" \r") + 1));
  // In "00c0-00df : dma2" the dash is at 4 and the colon match at 9, so the second number is the 4
  // characters from 5, "00df".
  return hex(rest.substr(0, dash), r.first) && hex(rest.substr(dash + 1, colon - dash - 1), r.last);
}

}  // namespace

std::string board_ports_claim(std::string_view ioports) {
  std::vector<Range> ranges;
  while (!ioports.empty()) {
    const std::size_t end = ioports.find('\n');
    Range r;
    if (parse_range(ioports.substr(0, end), r)) ranges.push_back(std::move(r));
    // The last line may lack a newline. Leaving here matters, as npos + 1 wraps to 0 and the loop
    // would never advance.
    if (end == std::string_view::npos) break;
    ioports.remove_prefix(end + 1);
  }
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const Range& r = ranges[i];
    // A deeper next line means this range merely encloses others, as a bus does, so only innermost
    // ranges count as claims.
    const bool holds_others = i + 1 < ranges.size() && ranges[i + 1].depth > r.depth;
    if (holds_others) continue;
    // Tests for overlap: 00c0-00df matches since C0h <= DEh and DFh >= D0h.
    if (r.first <= kFirstPort + kPortCount - 1 && r.last >= kFirstPort && r.last >= r.first &&
        r.last != 0) {
      return r.line;
    }
  }
  return {};
}

bool request_board_ports(std::string& reason) {
#if ROMW_HAVE_IOPORTS
  if (ioperm(kFirstPort, kPortCount, 1) == 0) return true;
  reason = std::strerror(errno);
  return false;
#else
  reason = "port I/O needs Linux on an x86 processor";
  return false;
#endif
}

namespace {

class MachineInstructions : public PortInstructions {
 public:
  void out(uint8_t port, uint8_t value) override {
#if ROMW_HAVE_IOPORTS
    // outb takes the value first and the port second, the reverse of this method.
    outb(value, port);
#else
    (void)port;
    (void)value;
#endif
  }
  uint8_t in(uint8_t port) override {
#if ROMW_HAVE_IOPORTS
    return inb(port);
#else
    (void)port;
    return 0xFF;
#endif
  }
};

}  // namespace

PortInstructions& machine_instructions() {
  static MachineInstructions instructions;  // holds no state
  return instructions;
}

std::unique_ptr<IoPortBoard> IoPortBoard::open(IoPortRequest request, std::string& reason,
                                               PortInstructions& io) {
  // A refusal returns before a board exists, so no destructor runs for ports that were not
  // granted.
  if (!request(reason)) return nullptr;
  return std::unique_ptr<IoPortBoard>(new IoPortBoard(io));
}

IoPortBoard::~IoPortBoard() {
#if ROMW_HAVE_IOPORTS
  ioperm(kFirstPort, kPortCount, 0);  // gives the ports back
#endif
}

void IoPortBoard::out(uint8_t port, uint8_t value) { io_.out(port, value); }

uint8_t IoPortBoard::in(uint8_t port) { return io_.in(port); }

}  // namespace rw
