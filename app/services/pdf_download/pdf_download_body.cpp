#include "app/services/pdf_download/pdf_download_body.h"

#include <algorithm>

namespace vv {

PdfDownloadBody::PdfDownloadBody(std::string temporaryPath, int64_t expectedSize,
                                 SinkFactory sinkFactory, ProgressCallback onProgress)
    : temporaryPath_(std::move(temporaryPath)),
      expectedSize_(expectedSize),
      sinkFactory_(std::move(sinkFactory)),
      onProgress_(std::move(onProgress)) {}

bool PdfDownloadBody::onResponse(const HttpResponseHead&) {
  sink_ = sinkFactory_(temporaryPath_);
  return true;
}

bool PdfDownloadBody::onData(const char* data, size_t size) {
  sink_->write(data, size);
  digest_.update(data, size);
  received_ += static_cast<int64_t>(size);
  const int64_t percent = expectedSize_ > 0 ? received_ * 100 / expectedSize_ : 0;
  if (percent != lastPercent_) {
    lastPercent_ = percent;
    if (onProgress_) onProgress_(received_);
  }
  if (firstBytes_.size() < 4) {
    firstBytes_.append(data, std::min(size, 4 - firstBytes_.size()));
  }
  return received_ <= expectedSize_;
}

void PdfDownloadBody::onEnd() {
  if (sink_) sink_->close();
  sha256Hex_ = digest_.finishHex();
}

void PdfDownloadBody::closeQuietly() {
  if (!sink_) return;
  try {
    sink_->close();
  } catch (...) {
  }
}

bool hasPdfMagicHeader(const std::string& firstBytes) {
  return firstBytes.size() >= 4 && firstBytes.compare(0, 4, "%PDF") == 0;
}

}  // namespace vv
