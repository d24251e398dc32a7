/*
 * Carries a response body from the network to disk and digest. The response head opens the sink
 * and starts two pipelines, arriving data gathers in a block that goes to both, and the end
 * finishes both before the results are taken. Their callbacks use members of this object, so the
 * destructor cancels them first.
 */
#include "app/services/pdf_download/pdf_download_body.h"

#include <algorithm>

namespace vv {
namespace {

// What the writer and the hasher get at a time.
constexpr size_t kBlockBytes = 1 << 20;

}  // namespace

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
  block_.reserve(kBlockBytes);
  writer_ = std::make_unique<ChunkPipeline>(
      [this](const std::string& chunk) { sink_->write(chunk.data(), chunk.size()); });
  hasher_ = std::make_unique<ChunkPipeline>(
      [this](const std::string& chunk) { digest_.update(chunk.data(), chunk.size()); });
  return true;
}

void PdfDownloadBody::passOnBlock() {
  if (block_.empty()) return;
  // Both stages share one immutable chunk, so its bytes are not copied for each.
  auto chunk = std::make_shared<const std::string>(std::move(block_));
  // A moved-from string has an unspecified value, so the block starts again from a fresh one.
  block_ = std::string();
  block_.reserve(kBlockBytes);
  writer_->push(chunk);
  hasher_->push(std::move(chunk));
}

bool PdfDownloadBody::onData(const char* data, size_t size) {
  block_.append(data, size);
  received_ += static_cast<int64_t>(size);
  // The chunk that runs past the expected size goes on at once: the body ends with it.
  if (block_.size() >= kBlockBytes || received_ > expectedSize_) passOnBlock();
  // Rounded down: of 200000 expected bytes, 1999 give 0 and 2000 give 1, the first report. An
  // expected size of zero or less reports nothing.
  const int64_t percent = expectedSize_ > 0 ? received_ * 100 / expectedSize_ : 0;
  if (percent != lastPercent_) {
    lastPercent_ = percent;
    if (onProgress_) onProgress_(received_);
  }
  // The header may arrive split: chunks of 3 and 10 bytes add 3 and then 1.
  if (firstBytes_.size() < 4) {
    firstBytes_.append(data, std::min(size, 4 - firstBytes_.size()));
  }
  return received_ <= expectedSize_;
}

void PdfDownloadBody::onEnd() {
  if (!sink_) return;
  passOnBlock();
  // Both stages must end before the sink closes and the digest is read, because their callbacks
  // use these.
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
