#include "app/services/pdf_download/pdf_download_log.h"

#include "app/services/log/debug_print.h"

namespace vv {

void logPdfDownloadEvent(const std::string& text) {
  debugPrint("[PdfDownload] " + text);
}

void logPdfDownloadError(const std::string& text) {
  debugPrint("[PdfDownload] PdfDownload error: " + text);
}

}  // namespace vv
