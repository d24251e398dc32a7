#pragma once
// Why a document could not be opened. The message names the file and the reason in one sentence,
// fit for an error banner's details and for the log.

#include <stdexcept>
#include <string>

namespace vv {

enum class PdfOpenFailure {
  missingFile,        // nothing at the path
  unreadable,         // exists but cannot be read (a folder, no permission)
  notPdf,             // no PDF header
  damaged,            // a PDF header, but no usable document behind it
  passwordProtected,  // encrypted with a user password
  engineUnavailable,  // the engine was not initialised
};

class PdfOpenError : public std::runtime_error {
 public:
  PdfOpenError(PdfOpenFailure failure, std::string path, const std::string& message)
      : std::runtime_error(message), failure_(failure), path_(std::move(path)) {}

  PdfOpenFailure failure() const { return failure_; }
  const std::string& path() const { return path_; }

 private:
  PdfOpenFailure failure_;
  std::string path_;
};

// Any other failure of a document operation (a page that cannot be parsed, for example).
class PdfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vv
