#include "pdf/engine/read_progress.h"

namespace vv::mupdf {

void ReadProgress::add(int64_t bytes) {
  PdfOpenProgress report;
  int64_t total = 0;
  {
    std::lock_guard lock(mutex_);
    bytes_ += bytes;
    const auto now = std::chrono::steady_clock::now();
    if (!report_ || now - lastReport_ < kInterval) return;
    lastReport_ = now;
    report = report_;
    total = bytes_;
  }
  report(total);
}

void ReadProgress::finish() noexcept {
  PdfOpenProgress report;
  int64_t total = 0;
  {
    std::lock_guard lock(mutex_);
    report.swap(report_);
    total = bytes_;
  }
  if (!report) return;
  try {
    report(total);
  } catch (...) {
    // Called while an open unwinds too: a failing report must not end the process.
  }
}

int64_t ReadProgress::bytesRead() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

}  // namespace vv::mupdf
