#pragma once
// Downloads the PDF a manifest describes into the cache: up to three attempts, each streaming
// the body into a temporary file of its own under the network limits (a silent body, a minimum
// average speed), verifying it against the manifest, and placing it as the first half of a
// commit (PdfCacheCommit). A failed attempt leaves no file behind.
//
// UI thread only; the body is written and hashed on workers. Borrows the configuration, the
// collaborators, the connection and the cache, which outlive it.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "app/services/pdf_download/pdf_cache_commit.h"
#include "app/services/pdf_download/pdf_document_config.h"
#include "app/services/pdf_download/pdf_download_collaborators.h"
#include "app/services/pdf_download/pdf_download_connection.h"
#include "app/services/pdf_download/pdf_download_manifest.h"
#include "base/future.h"
#include "base/scheduler.h"

namespace vv {

class PdfDownloadBody;

class PdfBookTransfer {
 public:
  // Hears, on the UI thread, how many bytes of the running attempt have arrived: 0 when an
  // attempt's body starts, then at each whole percent of the book.
  using ProgressListener = std::function<void(int64_t receivedBytes)>;

  PdfBookTransfer(const PdfDocumentConfig& config, const PdfDownloadCollaborators& collaborators,
                  PdfDownloadConnection& connection, PdfCacheCommit& cache, Scheduler& scheduler,
                  ProgressListener onProgress);
  PdfBookTransfer(const PdfBookTransfer&) = delete;
  PdfBookTransfer& operator=(const PdfBookTransfer&) = delete;

  // The path of the book, downloaded, verified and placed. An attempt that fails with a
  // PdfDownloadException (a transfer, verification or storage failure, each logged) is tried
  // again, up to kAttempts in all; any other error ends the download at once. Afterwards, stale
  // temporary files go whatever the outcome.
  Future<std::string> download(const PdfDownloadManifest& manifest);

  static constexpr int kAttempts = 3;

 private:
  Future<std::string> attemptFrom(int number, PdfDownloadManifest manifest);
  Future<std::string> downloadOnce(PdfDownloadManifest manifest);
  Future<std::string> downloadInto(std::string cacheDirectory, PdfDownloadManifest manifest);
  std::exception_ptr convertAttemptError(std::exception_ptr error);
  void verify(const PdfDownloadBody& body, const PdfDownloadManifest& manifest) const;
  // Opens the verified file with the collaborators' check on a worker; fails as an invalid file.
  Future<Unit> checkOpens(std::shared_ptr<PdfDownloadBody> body, const std::string& temporaryPath);

  const PdfDocumentConfig& config_;
  const PdfDownloadCollaborators& collaborators_;
  PdfDownloadConnection& connection_;
  PdfCacheCommit& cache_;
  Scheduler& scheduler_;
  ProgressListener onProgress_;
  // Progress posted from workers checks this before touching the transfer.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace vv
