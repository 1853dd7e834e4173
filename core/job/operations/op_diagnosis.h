// What a Write or a Verify against the part says about the part's lines
// when it fails: its compares are logged while the guard lives, and
// finish() posts the diagnosis of the differences after the operation's own
// lines. With cx.media.diagnose_read set, one more read of the window
// against the image comes first and feeds the diagnosis alone: the
// operation's outcome, its messages and its status stay those of its runs.
#pragma once

namespace rw {

struct Context;

class CompareDiagnosis {
 public:
  explicit CompareDiagnosis(Context& cx);
  ~CompareDiagnosis();
  CompareDiagnosis(const CompareDiagnosis&) = delete;
  CompareDiagnosis& operator=(const CompareDiagnosis&) = delete;

  // After the operation; `part`: it compared with the part (not the buffer).
  void finish(bool part);

 private:
  Context& cx_;
};

}  // namespace rw
