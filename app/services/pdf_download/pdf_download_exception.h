#pragma once
// Download failures with a user-facing message and a kind. The string form (`what()`) is
// "PdfDownloadException: " followed by the message.

#include <exception>
#include <stdexcept>
#include <string>

#include "app/services/pdf_download/pdf_download_failure.h"

namespace vv {

class PdfDownloadException : public std::runtime_error {
 public:
  PdfDownloadException(const std::string& message, PdfDownloadFailure failure)
      : std::runtime_error("PdfDownloadException: " + message),
        message_(message),
        failure_(failure) {}

  const std::string& message() const { return message_; }
  PdfDownloadFailure failure() const { return failure_; }

 private:
  std::string message_;
  PdfDownloadFailure failure_;
};

// A manifest that could not be fetched or read; always a server failure.
class PdfManifestException : public PdfDownloadException {
 public:
  explicit PdfManifestException(const std::string& message)
      : PdfDownloadException(message, PdfDownloadFailure::server) {}
};

// A verified download whose manifest could not be committed. Used inside the download service.
class ManifestPersistenceException : public PdfDownloadException {
 public:
  ManifestPersistenceException(const std::string& message, std::exception_ptr cause)
      : PdfDownloadException(message, PdfDownloadFailure::storage), cause_(cause) {}
  std::exception_ptr cause() const { return cause_; }

 private:
  std::exception_ptr cause_;
};

// A file could not be read, written, renamed or deleted.
class FileSystemException : public std::runtime_error {
 public:
  explicit FileSystemException(const std::string& message, const std::string& path = {},
                               int osError = 0);
};

}  // namespace vv
