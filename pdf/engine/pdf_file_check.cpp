/*
 * Checks a path cheaply before the PDF library sees it, and builds the error for each kind of open
 * failure. The check goes from existence to file type to a readable beginning, and stops at the
 * first failure.
 */
#include "pdf/engine/pdf_file_check.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace vv {
namespace {

std::string reasonOf(PdfOpenFailure failure) {
  switch (failure) {
    case PdfOpenFailure::missingFile:
      return "the file does not exist";
    case PdfOpenFailure::unreadable:
      return "the file cannot be read";
    case PdfOpenFailure::notPdf:
      return "the file is not a PDF document";
    case PdfOpenFailure::damaged:
      return "the PDF file is damaged";
    case PdfOpenFailure::passwordProtected:
      return "the PDF document is protected by a password";
    case PdfOpenFailure::engineUnavailable:
      return "the PDF engine is not running";
  }
  // Reached only by a value outside the enumerators above.
  return "unknown failure";
}

}  // namespace

PdfOpenError makeOpenError(PdfOpenFailure failure, const std::string& path,
                           const std::string& detail) {
  // With the detail "bad xref", a damaged a.pdf gives "Cannot open a.pdf: the PDF file is damaged
  // (bad xref)."
  std::string message = "Cannot open " + path + ": " + reasonOf(failure);
  if (!detail.empty()) message += " (" + detail + ")";
  message += ".";
  return PdfOpenError(failure, path, message);
}

std::optional<PdfOpenError> checkPdfFile(const std::string& path) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  // Tested before ec, because a missing path can set ec as well and would then be reported as
  // unreadable.
  if (status.type() == std::filesystem::file_type::not_found) {
    return makeOpenError(PdfOpenFailure::missingFile, path);
  }
  if (ec) return makeOpenError(PdfOpenFailure::unreadable, path, ec.message());
  // On some systems a folder opens as a stream and fails only when read, so it is caught here.
  if (std::filesystem::is_directory(status)) {
    return makeOpenError(PdfOpenFailure::unreadable, path, "it is a folder");
  }

  std::ifstream in(path, std::ios::binary);
  if (!in) return makeOpenError(PdfOpenFailure::unreadable, path, std::strerror(errno));
  char head[1024];
  in.read(head, sizeof head);
  // A file shorter than the buffer sets eofbit and failbit but not badbit, so it passes, and
  // gcount gives its real length. An empty file ends as notPdf.
  if (in.bad()) return makeOpenError(PdfOpenFailure::unreadable, path, std::strerror(errno));
  std::string_view start(head, static_cast<size_t>(in.gcount()));
  if (start.find("%PDF-") == std::string_view::npos) {
    return makeOpenError(PdfOpenFailure::notPdf, path);
  }
  return std::nullopt;
}

}  // namespace vv
