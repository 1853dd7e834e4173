// What a file sink holds for certain. The file writers put their bytes into
// a large buffer that reaches the file only now and then, so when the file
// fails (a full disk, /dev/full) the writers have taken more units than the
// file got. The engine marks the figures of its report at the end of every
// writer call; the latest mark whose bytes the system has all accepted is
// what the report keeps after such a failure.
#pragma once

#include <cstdint>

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
};

class FileSinkMarks {
 public:
  // After a writer call into f: the report's figures as they stand now.
  void after_call(const TransferReport& rep, const MediaFile& f);
  // The run's write file failed: rep keeps the data that the file holds,
  // counted to the writer call (fewer, never more, when the system took
  // only part of the buffer that failed).
  void keep_what_the_file_holds(TransferReport& rep) const;

 private:
  FileSinkMark last_;       // at the end of the latest writer call
  FileSinkMark confirmed_;  // the latest whose bytes are all in the file
};

}  // namespace rw
