#pragma once
// The body of one download attempt, consumed off the UI thread: the bytes are counted as they
// arrive and gathered into blocks of 1 MiB, each written to the temporary file and added to the
// SHA-256; progress is reported in whole percent; the first four bytes are kept for the PDF
// header check. The PDF is never held in memory: writing and hashing each run on a pipeline
// thread of their own behind a bounded queue, so that receiving, writing and hashing overlap
// instead of taking turns.
//
// A body that runs past the manifest's size is cut off with the first chunk that passes it: it can
// no longer verify, and an endless body would otherwise fill the disk. That chunk is written,
// hashed and counted like every other, so verification fails as it would with the whole body.
//
// Owned jointly by the download service and the exchange; the service reads the results only
// after the exchange has completed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/platform/http/http_types.h"
#include "app/services/pdf_download/chunk_pipeline.h"
#include "app/services/pdf_download/pdf_download_sink.h"
#include "app/services/pdf_download/sha256_digest.h"

namespace vv {

class PdfDownloadBody : public HttpBodySink {
 public:
  using SinkFactory = std::function<std::unique_ptr<PdfDownloadSink>(const std::string& path)>;
  // Called on the worker with the received count whenever the whole percentage changes.
  using ProgressCallback = std::function<void(int64_t receivedBytes)>;

  PdfDownloadBody(std::string temporaryPath, int64_t expectedSize, SinkFactory sinkFactory,
                  ProgressCallback onProgress);
  ~PdfDownloadBody() override;

  // Worker side (HttpBodySink): opens the file at the response, closes it and finishes the hash
  // at the end.
  bool onResponse(const HttpResponseHead& head) override;
  bool onData(const char* data, size_t size) override;
  void onEnd() override;

  // After a failure: closes the file if still open, ignoring errors. Not while the exchange runs.
  void closeQuietly();

  // Results, valid after `onEnd`.
  const std::string& sha256Hex() const { return sha256Hex_; }
  int64_t receivedBytes() const { return received_; }
  const std::string& firstBytes() const { return firstBytes_; }  // up to four
  const std::string& temporaryPath() const { return temporaryPath_; }

 private:
  // Hands the gathered bytes to the writer and the hasher.
  void passOnBlock();

  const std::string temporaryPath_;
  const int64_t expectedSize_;
  SinkFactory sinkFactory_;
  ProgressCallback onProgress_;

  std::unique_ptr<PdfDownloadSink> sink_;  // used by the writer stage until it has ended
  Sha256Digest digest_;                    // used by the hasher stage until it has ended
  std::unique_ptr<ChunkPipeline> writer_;
  std::unique_ptr<ChunkPipeline> hasher_;
  // The bytes received since the last block went on: the network delivers a few kilobytes at a
  // time, and each hand-over to the stages costs more than copying them.
  std::string block_;
  int64_t received_ = 0;
  int64_t lastPercent_ = 0;
  std::string firstBytes_;
  std::string sha256Hex_;
};

// The first four bytes are "%PDF".
bool hasPdfMagicHeader(const std::string& firstBytes);

}  // namespace vv
