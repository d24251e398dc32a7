#pragma once
// What can be told about a PDF file before MuPDF reads it, and the wording of every open failure.

#include <optional>
#include <string>

#include "pdf/api/pdf_open_error.h"

namespace vv {

// None when the file exists, can be read and starts with a PDF header (within its first 1024
// bytes, as readers allow); else the reason it cannot be opened.
std::optional<PdfOpenError> checkPdfFile(const std::string& path);

// The error for a failure found later; `detail` (MuPDF's words) is appended when not empty.
PdfOpenError makeOpenError(PdfOpenFailure failure, const std::string& path,
                           const std::string& detail = {});

}  // namespace vv
