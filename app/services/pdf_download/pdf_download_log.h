#pragma once
// Download diagnostics on the debug output, which the log service captures into the log file.

#include <string>

namespace vv {

class HttpException;

// "[PdfDownload] " + text
void logPdfDownloadEvent(const std::string& text);
// "[PdfDownload] PdfDownload error: " + text
void logPdfDownloadError(const std::string& text);
// When `error` is a refused redirect, logs the hop it refused by scheme and host only:
// "redirect refused: http://host". Other errors log nothing.
void logRefusedRedirect(const HttpException& error);

}  // namespace vv
