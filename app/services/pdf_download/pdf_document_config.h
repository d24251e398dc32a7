#pragma once
// The static description of one book: where it comes from, where it is cached, what to say.

#include <string>

#include "app/platform/http/download_host.h"
#include "app/services/pdf_download/pdf_document_type.h"

namespace vv {

struct PdfDocumentConfig {
  PdfDocumentType type;
  std::string manifestPreferenceKey;  // preferences key of the committed manifest
  std::string pdfFileName;            // verified PDF in the cache directory
  std::string manifestFileName;       // manifest sidecar in the cache directory
  std::string pdfUrl;
  std::string manifestUrl;
  std::string title;
  std::string loadingText;
  std::string unavailableTitle;
  std::string loadFailedMessage;
  std::string downloadFailedMessage;
  std::string checksumFailedMessage;
  std::string sizeMismatchMessage;
  std::string invalidPdfMessage;

  // The two books, served by the host at `hostBaseUrl` (no trailing slash).
  static PdfDocumentConfig handbook(const std::string& hostBaseUrl = downloadHostBaseUrl());
  static PdfDocumentConfig userManual(const std::string& hostBaseUrl = downloadHostBaseUrl());
  static PdfDocumentConfig forType(PdfDocumentType type,
                                   const std::string& hostBaseUrl = downloadHostBaseUrl());
};

}  // namespace vv
