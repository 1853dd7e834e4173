// The progress line of a transfer that reads, programs or compares the
// device: the device byte address, the share done (of the data units a
// check pass counted before the run, else of the window), the time
// since the start and the rate, redrawn about twice a second where the front
// end shows such a line, and cleared when the run ends.
#pragma once

#include <cstdint>

namespace rw {

struct Context;

class TransferProgress {
 public:
  explicit TransferProgress(Context& cx);
  ~TransferProgress();
  TransferProgress(const TransferProgress&) = delete;
  TransferProgress& operator=(const TransferProgress&) = delete;

  // Called once per reader call; looks at the clock now and then only.
  void update() {
    if (active_ && ++rounds_ >= kRoundsPerLook) draw();
  }

 private:
  static constexpr int kRoundsPerLook = 16;
  void draw();
  // How much of the run is done, out of how much.
  void share_done(int64_t& done, int64_t& total) const;
  int32_t now() const;

  Context& cx_;
  bool active_ = false;
  bool device_reader_ = false;
  bool shown_ = false;
  int rounds_ = 0;
  int32_t start_ = 0;      // hundredths of the hour at the start
  int32_t last_draw_ = 0;  // hundredths since the start at the last drawing
};

}  // namespace rw
