// A BoardPort that records every access (port, value, direction) in order,
// optionally passing each one on to another port.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/services/board_port.h"

namespace rw {

struct PortAccess {
  uint8_t port = 0;
  uint8_t value = 0;
  bool out = true;  // false: a read, value is what it returned
  bool operator==(const PortAccess&) const = default;
};

class TracePort : public BoardPort {
 public:
  // Without a port to pass on to, reads return idle_in (FFh: the timer's
  // done bit is always set).
  explicit TracePort(BoardPort* forward = nullptr) : forward_(forward) {}

  void out(uint8_t port, uint8_t value) override;
  uint8_t in(uint8_t port) override;
  // What the port passed on to has to say (nothing without one).
  std::vector<BoardProblem> take_problems() override {
    return forward_ != nullptr ? forward_->take_problems() : std::vector<BoardProblem>{};
  }
  int64_t device_time_ns() const override {
    return forward_ != nullptr ? forward_->device_time_ns() : -1;
  }
  // The sequences asked for here, else those of the port passed on to.
  Sequences sequences() const override {
    if (sequences_set) return *sequences_set;
    return forward_ != nullptr ? forward_->sequences() : Sequences::standard;
  }
  std::string power_refusal() override {
    return forward_ != nullptr ? forward_->power_refusal() : std::string();
  }
  std::string part_file() const override {
    return forward_ != nullptr ? forward_->part_file() : std::string();
  }
  void insert_part(int part) override {
    if (forward_ != nullptr) forward_->insert_part(part);
  }

  void clear() { log.clear(); }
  // The values written to one port, in order.
  std::vector<uint8_t> outs_to(uint8_t port) const;
  // One access per line ("out D8 80", "in DE 01"), for failure messages.
  std::string dump() const;

  std::vector<PortAccess> log;
  uint8_t idle_in = 0xFF;
  std::optional<Sequences> sequences_set;

 private:
  BoardPort* forward_;
};

// An out and an in access, for building expected traces.
inline PortAccess out_op(uint8_t port, uint8_t value) { return {port, value, true}; }
inline PortAccess in_op(uint8_t port, uint8_t value) { return {port, value, false}; }

}  // namespace rw
