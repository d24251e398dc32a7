/*
 * Puts fixed prefixes before download messages and hands them to the debug output.
 */
#include "app/services/pdf_download/pdf_download_log.h"

#include "app/platform/http/http_error.h"
#include "app/services/log/debug_print.h"

namespace vv {

void logPdfDownloadEvent(const std::string& text) {
  debugPrint("[PdfDownload] " + text);
}

void logPdfDownloadError(const std::string& text) {
  debugPrint("[PdfDownload] PdfDownload error: " + text);
}

void logRefusedRedirect(const HttpException& error) {
  // Casting the pointer gives null for another kind of error, where casting a reference would
  // throw.
  if (const auto* refused = dynamic_cast<const HttpRedirectRefused*>(&error)) {
    logPdfDownloadError("redirect refused: " + refused->target());
  }
}

}  // namespace vv
