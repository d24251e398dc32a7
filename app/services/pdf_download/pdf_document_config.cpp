/*
 * Builds the full description of a book from a handful of names. The handbook and user manual
 * factories hand their type, preference key, stems and wording to one helper, which derives the
 * file names, addresses and messages from them; forType chooses between the two factories. Each
 * call builds a fresh value, and the host address is joined on as given, without a check.
 */
#include "app/services/pdf_download/pdf_document_config.h"

#include "app/models/preference_keys.h"

namespace vv {

namespace {
// How a book is named in its sentences.
struct BookNames {
  std::string title;      // on its own and at the start of most messages
  std::string shortName;  // inside a sentence about the file: "the downloaded Handbook PDF"
  std::string subject;    // at the start of "… download failed.", with its article
};

// Every book is laid out and says its sentences the same way; only its names differ.
PdfDocumentConfig describeBook(PdfDocumentType type, std::string manifestPreferenceKey,
                               const std::string& fileStem, const std::string& documentStem,
                               const std::string& hostBaseUrl, const BookNames& names) {
  PdfDocumentConfig config;
  config.type = type;
  config.manifestPreferenceKey = std::move(manifestPreferenceKey);
  // The stem also begins the names of temporary downloads, and the sweep recognises a book's
  // leftovers by it. Two books must therefore not share a stem, or each would sweep the other's
  // files.
  config.pdfFileName = fileStem + ".pdf";
  config.manifestFileName = fileStem + ".manifest.json";
  // Local names use underscores and served names hyphens: "user_manual.pdf" in the cache is
  // "/documents/user-manual.pdf" on the host. A base ending in a slash would produce a double
  // slash.
  config.pdfUrl = hostBaseUrl + "/documents/" + documentStem + ".pdf";
  config.manifestUrl = hostBaseUrl + "/documents/" + documentStem + ".manifest.json";
  config.title = names.title;
  config.loadingText = "Loading " + names.shortName + "…";
  config.unavailableTitle = names.shortName + " unavailable";
  config.loadFailedMessage = "Velvarine couldn't load the " + names.shortName + " PDF.";
  // Uses the form with the article, giving "The User's Manual download failed. Please retry.",
  // where the messages built on the title begin "User's Manual".
  config.downloadFailedMessage = names.subject + " download failed. Please retry.";
  config.checksumFailedMessage =
      "The downloaded " + names.shortName + " PDF failed checksum validation.";
  config.sizeMismatchMessage =
      "The downloaded " + names.shortName + " PDF size did not match the manifest.";
  config.invalidPdfMessage = "The downloaded " + names.shortName + " file was not a valid PDF.";
  config.requestTimedOutMessage = names.title + " request timed out. Please retry.";
  // PdfDownloadService::_convertAttemptError composes this sentence and the next one from the
  // title itself, so keep the wording the same in both places.
  config.downloadTimedOutMessage = names.title + " download timed out. Please retry.";
  config.saveFailedMessage = names.title + " could not be saved locally. Please retry.";
  config.manifestRequestFailedMessage = names.title + " manifest request failed. Please retry.";
  config.manifestNotPersistedMessage = "Could not persist " + names.title + " PDF manifest.";
  return config;
}
}  // namespace

PdfDocumentConfig PdfDocumentConfig::handbook(const std::string& hostBaseUrl) {
  return describeBook(PdfDocumentType::handbook, PreferenceKeys::handbookManifest,
                      "the_orvalis_handbook", "the-orvalis-handbook", hostBaseUrl,
                      {.title = "The Orvalis Handbook",
                       .shortName = "Handbook",
                       .subject = "The Orvalis Handbook"});
}

PdfDocumentConfig PdfDocumentConfig::userManual(const std::string& hostBaseUrl) {
  return describeBook(PdfDocumentType::userManual, PreferenceKeys::userManualManifest,
                      "user_manual", "user-manual", hostBaseUrl,
                      {.title = "User's Manual",
                       .shortName = "User's Manual",
                       .subject = "The User's Manual"});
}

PdfDocumentConfig PdfDocumentConfig::forType(PdfDocumentType type, const std::string& hostBaseUrl) {
  // Every type other than handbook gives the user manual, so a new type needs its own case here.
  return type == PdfDocumentType::handbook ? handbook(hostBaseUrl) : userManual(hostBaseUrl);
}

}  // namespace vv
