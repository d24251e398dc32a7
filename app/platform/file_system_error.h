#pragma once
// A failed file operation with the path it concerned; its text is
// "<message>, path = '<path>'".

#include <stdexcept>
#include <string>

namespace vv {

class FileSystemError : public std::runtime_error {
 public:
  FileSystemError(const std::string& message, const std::string& path)
      : std::runtime_error(path.empty() ? message : message + ", path = '" + path + "'"),
        message_(message),
        path_(path) {}
  const std::string& message() const { return message_; }
  const std::string& path() const { return path_; }

 private:
  std::string message_;
  std::string path_;
};

}  // namespace vv
