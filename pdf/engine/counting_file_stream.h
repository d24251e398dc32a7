#pragma once
// A MuPDF stream over a file that reads whole aligned blocks and tells a ReadProgress of every
// block the first time it is read, so that the amount read while opening is known (and never
// more than the file). It serves the document for as long as the document lives.

#include <mupdf/fitz.h>

#include <memory>

#include "pdf/engine/mupdf_calls.h"
#include "pdf/engine/read_progress.h"

namespace vv::mupdf {

// The stream owns the file and a share of `progress`. Null on failure.
fz_stream* openCountingFileStream(fz_context* ctx, const char* path,
                                  std::shared_ptr<ReadProgress> progress, CallError* error);

}  // namespace vv::mupdf
