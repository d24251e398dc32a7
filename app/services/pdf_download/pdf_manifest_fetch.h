#pragma once
// Asks the download host which book it publishes now: fetches the remote manifest, reading at
// most a manifest's worth of bytes, and parses it off the UI thread. UI thread only; borrows the
// book's configuration and connection, which outlive it.

#include <chrono>

#include "app/services/pdf_download/pdf_document_config.h"
#include "app/services/pdf_download/pdf_download_connection.h"
#include "app/services/pdf_download/pdf_download_manifest.h"
#include "base/future.h"
#include "base/scheduler.h"

namespace vv {

class PdfManifestFetch {
 public:
  PdfManifestFetch(const PdfDocumentConfig& config, PdfDownloadConnection& connection,
                   std::chrono::milliseconds networkTimeout, Scheduler& scheduler);

  // The published manifest, checked as one from the network must be. A status other than 200,
  // an answer larger than PdfDownloadManifest::kMaxJsonBytes and a body that is not a usable
  // manifest fail with PdfManifestException (logged); time-outs with an HttpException naming the
  // request or the stream; other transfer errors as they come.
  Future<PdfDownloadManifest> fetch();

 private:
  const PdfDocumentConfig& config_;
  PdfDownloadConnection& connection_;
  const std::chrono::milliseconds networkTimeout_;
  Scheduler& scheduler_;
};

}  // namespace vv
