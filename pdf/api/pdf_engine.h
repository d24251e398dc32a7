#pragma once
// The PDF engine's entry point: one-time start-up and opening documents.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "pdf/api/pdf_document.h"
#include "pdf/api/pdf_job.h"
#include "pdf/api/pdf_open_error.h"

namespace vv {

struct PdfEngineOptions {
  // Worker threads for rendering and reading; 0 picks one per core, at least 2, at most 4.
  int workerThreads = 0;
  // MuPDF's store of decoded fonts and images for reading documents; each worker's renders have a
  // store of their own, this size shared out between the workers.
  std::size_t storeBytes = 256u << 20;
  // Recorded pages (display lists) kept per document for rendering.
  int displayListsPerDocument = 32;
  // Pixels of released images kept for reuse by later renders of the same size.
  std::size_t recycledPixelBytes = 32u << 20;
};

// Told, on the engine's worker, how many bytes of the file have been read while a document opens:
// each byte counts once however often it is read again. Called at most every 50 ms while reading
// and once more when the open ends, so the last call has the final amount.
using PdfOpenProgress = std::function<void(int64_t bytesRead)>;

struct PdfOpenResult {
  std::shared_ptr<PdfDocument> document;  // set on success
  std::optional<PdfOpenError> error;      // set on failure
  bool cancelled = false;                 // neither: the request was cancelled before it ran
};

class PdfEngine {
 public:
  // Starts the engine once per process; later calls do nothing. Throws PdfError when MuPDF cannot
  // start. Everything else requires it.
  static void initialize(const PdfEngineOptions& options = {});
  static bool isInitialized();

  // Opens a PDF file and reads its page sizes. Blocking (a damaged file is repaired, which reads it
  // all): use a worker or openAsync. Throws PdfOpenError.
  static std::shared_ptr<PdfDocument> open(const std::string& path,
                                           PdfOpenProgress progress = nullptr);
  // The same on an engine worker; the callback runs there, exactly once, after the last progress
  // (before initialisation it runs at once on the calling thread, reporting engineUnavailable).
  static PdfJobHandle openAsync(const std::string& path,
                                std::function<void(PdfOpenResult)> callback,
                                PdfOpenProgress progress = nullptr);
};

}  // namespace vv
