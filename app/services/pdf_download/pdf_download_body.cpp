#include "app/services/pdf_download/pdf_download_body.h"

#include <algorithm>

namespace vv {

PdfDownloadBody::PdfDownloadBody(std::string temporaryPath, int64_t expectedSize,
                                 SinkFactory sinkFactory, ProgressCallback onProgress)
    : temporaryPath_(std::move(temporaryPath)),
      expectedSize_(expectedSize),
      sinkFactory_(std::move(sinkFactory)),
      onProgress_(std::move(onProgress)) {}

PdfDownloadBody::~PdfDownloadBody() {
  closeQuietly();
}

bool PdfDownloadBody::onResponse(const HttpResponseHead&) {
  sink_ = sinkFactory_(temporaryPath_);
  writer_ = std::make_unique<ChunkPipeline>(
      [this](const std::string& chunk) { sink_->write(chunk.data(), chunk.size()); });
  hasher_ = std::make_unique<ChunkPipeline>(
      [this](const std::string& chunk) { digest_.update(chunk.data(), chunk.size()); });
  return true;
}

bool PdfDownloadBody::onData(const char* data, size_t size) {
  auto chunk = std::make_shared<const std::string>(data, size);
  writer_->push(chunk);
  hasher_->push(std::move(chunk));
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
  if (!sink_) return;
  writer_->finish();
  hasher_->finish();
  sink_->close();
  sha256Hex_ = digest_.finishHex();
}

void PdfDownloadBody::closeQuietly() {
  if (writer_) writer_->cancel();
  if (hasher_) hasher_->cancel();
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
