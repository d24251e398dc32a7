#pragma once
// Download diagnostics on the debug output, which the log service captures into the log file.

#include <string>

namespace vv {

// "[PdfDownload] " + text
void logPdfDownloadEvent(const std::string& text);
// "[PdfDownload] PdfDownload error: " + text
void logPdfDownloadError(const std::string& text);

}  // namespace vv
