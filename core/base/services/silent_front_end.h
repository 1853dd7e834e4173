// A front end that shows nothing and asks nothing: every question leaves the
// current value standing (result 0) and every confirmation is refused, so
// nothing starts without someone to agree. The base of the test front ends,
// which override only what they look at.
#pragma once

#include <string_view>

#include "core/base/services/front_end.h"

namespace rw {

class SilentFrontEnd : public FrontEnd {
 public:
  void fe_msg(std::string_view, Tone) override {}
  void fe_show() override {}
  bool fe_confirm(std::string_view) override { return false; }
  void fe_pause() override {}

  int ask_command() override { return 0; }
  int ask_device() override { return 0; }
  int ask_read_medium() override { return 0; }
  int ask_write_medium() override { return 0; }
  int ask_verify_medium() override { return 0; }
  int ask_alignment() override { return 0; }
  int ask_top() override { return 0; }
  int ask_total() override { return 0; }
  int ask_offset() override { return 0; }
  int ask_address() override { return 0; }
  int ask_data() override { return 0; }
};

}  // namespace rw
