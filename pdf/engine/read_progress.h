#pragma once
// The bytes of one file read while a document opens, told to the opener's progress callback:
// each block counts once however often MuPDF reads it again, reports come at most every 50 ms
// and once more at the end, and nothing is told after the end (the document keeps reading its
// file for as long as it lives). Thread-safe.

#include <chrono>
#include <cstdint>
#include <mutex>

#include "pdf/api/pdf_engine.h"

namespace vv::mupdf {

class ReadProgress {
 public:
  explicit ReadProgress(PdfOpenProgress report) : report_(std::move(report)) {}

  void add(int64_t bytes);
  // Reports the final amount once and stops reporting.
  void finish() noexcept;
  int64_t bytesRead() const;

  static constexpr std::chrono::milliseconds kInterval{50};

 private:
  mutable std::mutex mutex_;
  PdfOpenProgress report_;
  int64_t bytes_ = 0;
  std::chrono::steady_clock::time_point lastReport_{};
};

}  // namespace vv::mupdf
