#include "core/transfer/media/span_media.h"

#include "core/transfer/media/formats/binary_media.h"
#include "core/transfer/media/formats/intel_hex.h"
#include "core/transfer/media/formats/memory_media.h"
#include "core/transfer/media/formats/srecord.h"

namespace rw {

SpanReader span_reader_of(MediaReader reader) {
  if (reader == binary_rd) return binary_span_rd;
  if (reader == ihex_rd) return ihex_span_rd;
  if (reader == sfmt_rd) return sfmt_span_rd;
  if (reader == memory_rd) return memory_span_rd;
  return nullptr;
}

SpanWriter span_writer_of(MediaWriter writer) {
  if (writer == binary_wt) return binary_span_wt;
  if (writer == ihex_wt) return ihex_span_wt;
  if (writer == sfmt_wt) return sfmt_span_wt;
  if (writer == memory_wt) return memory_span_wt;
  return nullptr;
}

}  // namespace rw
