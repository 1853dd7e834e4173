// What a file sink holds for certain. The file writers put their bytes into
// a large buffer that reaches the file only now and then, so when the file
// fails (a full disk, /dev/full) the writers have taken more units than the
// file got, and the system may have taken only part of the failing buffer.
// The engine marks the figures of its report at the end of every writer
// call, and keeps the marks of the calls whose bytes may not all be in the
// file yet; after a failure the report keeps the latest mark whose bytes the
// file holds, and, where the call after it moved a span of data (its
// records hold no holes and follow each other) and the file can be read
// back, adds the data of that call's whole records that reached the file.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/state/checksums.h"

namespace rw {

class MediaFile;
struct TransferReport;

struct FileSinkMark {
  int64_t file_end = 0;  // bytes given to the file by the end of the call
  int64_t data_bytes = 0;
  int32_t sink_low = 0;
  int32_t sink_high = -1;
  DataChecksums sums;
  int32_t start = 0;  // the sink address the call began at
  bool span = false;  // the call took a span of data
};

class FileSinkMarks {
 public:
  // Before a writer call that begins at sink address `start`.
  void before_call(int32_t start, bool span) {
    start_ = start;
    span_ = span;
  }
  // After a writer call into f: the report's figures as they stand now.
  void after_call(const TransferReport& rep, const MediaFile& f);
  // The run's write file f failed: rep keeps the data that the file holds.
  void keep_what_the_file_holds(TransferReport& rep, const MediaFile& f) const;

 private:
  // Bounds the marks between two hand-overs of the buffer (a call gives the
  // file at least a record of a few bytes); past it the older unconfirmed
  // marks are let go, which leaves fewer bytes counted, never more.
  static constexpr std::size_t kMaxMarks = 1 << 15;
  void confirm(int64_t accepted);

  std::vector<FileSinkMark> marks_{FileSinkMark{}};  // [0]: all in the file; the rest in order
  int32_t start_ = 0;
  bool span_ = false;
};

}  // namespace rw
