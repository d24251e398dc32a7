/*
 * Builds the text of a file error from its message, path and error number, leaving out the path
 * when empty and the system part when the number is zero.
 */
#include "app/services/pdf_download/pdf_download_exception.h"

#include <cstring>

namespace vv {

namespace {
// "Cannot open" with path "/a" and 0 gives "FileSystemException: Cannot open, path = '/a'".
std::string describe(const std::string& message, const std::string& path, int osError) {
  std::string text = "FileSystemException: " + message;
  if (!path.empty()) text += ", path = '" + path + "'";
  if (osError != 0) {
    text += " (OS Error: " + std::string(std::strerror(osError)) +
            ", errno = " + std::to_string(osError) + ")";
  }
  return text;
}
}  // namespace

FileSystemException::FileSystemException(const std::string& message, const std::string& path,
                                         int osError)
    : std::runtime_error(describe(message, path, osError)) {}

}  // namespace vv
