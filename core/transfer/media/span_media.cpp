#include "core/transfer/media/span_media.h"

#include "core/transfer/media/media_table.h"

namespace rw {

// Looked up once per run; the run then calls the found function directly.
SpanReader span_reader_of(MediaReader reader) {
  if (reader == nullptr) return nullptr;
  for (const MediumInfo* m : media_rows()) {
    if (m->reader == reader) return m->span_reader;
  }
  return nullptr;
}

SpanWriter span_writer_of(MediaWriter writer) {
  if (writer == nullptr) return nullptr;
  for (const MediumInfo* m : media_rows()) {
    if (m->writer == writer) return m->span_writer;
  }
  return nullptr;
}

}  // namespace rw
