#include "app/services/pdf_download/pdf_document_config.h"

#include "app/models/preference_keys.h"

namespace vv {

PdfDocumentConfig PdfDocumentConfig::handbook(const std::string& hostBaseUrl) {
  return {
      .type = PdfDocumentType::handbook,
      .manifestPreferenceKey = PreferenceKeys::handbookManifest,
      .pdfFileName = "the_orvalis_handbook.pdf",
      .manifestFileName = "the_orvalis_handbook.manifest.json",
      .pdfUrl = hostBaseUrl + "/documents/the-orvalis-handbook.pdf",
      .manifestUrl = hostBaseUrl + "/documents/the-orvalis-handbook.manifest.json",
      .title = "The Orvalis Handbook",
      .loadingText = "Loading Handbook…",
      .unavailableTitle = "Handbook unavailable",
      .loadFailedMessage = "Velvarine couldn't load the Handbook PDF.",
      .downloadFailedMessage = "The Orvalis Handbook download failed. Please retry.",
      .checksumFailedMessage = "The downloaded Handbook PDF failed checksum validation.",
      .sizeMismatchMessage = "The downloaded Handbook PDF size did not match the manifest.",
      .invalidPdfMessage = "The downloaded Handbook file was not a valid PDF.",
  };
}

PdfDocumentConfig PdfDocumentConfig::userManual(const std::string& hostBaseUrl) {
  return {
      .type = PdfDocumentType::userManual,
      .manifestPreferenceKey = PreferenceKeys::userManualManifest,
      .pdfFileName = "user_manual.pdf",
      .manifestFileName = "user_manual.manifest.json",
      .pdfUrl = hostBaseUrl + "/documents/user-manual.pdf",
      .manifestUrl = hostBaseUrl + "/documents/user-manual.manifest.json",
      .title = "User's Manual",
      .loadingText = "Loading User's Manual…",
      .unavailableTitle = "User's Manual unavailable",
      .loadFailedMessage = "Velvarine couldn't load the User's Manual PDF.",
      .downloadFailedMessage = "The User's Manual download failed. Please retry.",
      .checksumFailedMessage = "The downloaded User's Manual PDF failed checksum validation.",
      .sizeMismatchMessage = "The downloaded User's Manual PDF size did not match the manifest.",
      .invalidPdfMessage = "The downloaded User's Manual file was not a valid PDF.",
  };
}

PdfDocumentConfig PdfDocumentConfig::forType(PdfDocumentType type, const std::string& hostBaseUrl) {
  return type == PdfDocumentType::handbook ? handbook(hostBaseUrl) : userManual(hostBaseUrl);
}

}  // namespace vv
