#pragma once
// The static description of one book: where it comes from, where it is cached, what to say.

#include <string>

#include "app/models/pdf_document_type.h"
#include "app/platform/http/download_host.h"

namespace vv {

struct PdfDocumentConfig {
  PdfDocumentType type;
  std::string manifestPreferenceKey;  // preferences key of the committed manifest
  std::string pdfFileName;            // verified PDF in the cache directory
  std::string manifestFileName;       // manifest sidecar in the cache directory
  std::string pdfUrl;
  std::string manifestUrl;
  std::string title;
  // The book's words, every one of them made from its names by the same sentences.
  std::string loadingText;
  std::string unavailableTitle;
  std::string loadFailedMessage;
  std::string downloadFailedMessage;
  std::string checksumFailedMessage;
  std::string sizeMismatchMessage;
  std::string invalidPdfMessage;
  std::string requestTimedOutMessage;
  std::string downloadTimedOutMessage;
  std::string saveFailedMessage;
  std::string manifestRequestFailedMessage;
  std::string manifestNotPersistedMessage;

  // The two books, served by the host at `hostBaseUrl` (no trailing slash).
  static PdfDocumentConfig handbook(const std::string& hostBaseUrl = downloadHostBaseUrl());
  static PdfDocumentConfig userManual(const std::string& hostBaseUrl = downloadHostBaseUrl());
  static PdfDocumentConfig forType(PdfDocumentType type,
                                   const std::string& hostBaseUrl = downloadHostBaseUrl());
};

}  // namespace vv
