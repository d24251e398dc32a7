#include "app/services/pdf_download/pdf_download_sink.h"

#include <cerrno>

#include "app/services/pdf_download/pdf_download_exception.h"

namespace vv {

FilePdfDownloadSink::FilePdfDownloadSink(const std::string& path) : path_(path) {
  file_ = std::fopen(path.c_str(), "wbe");
  if (!file_) throw FileSystemException("Cannot open file", path, errno);
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
}

FilePdfDownloadSink::~FilePdfDownloadSink() {
  if (file_) std::fclose(file_);
}

void FilePdfDownloadSink::write(const char* data, size_t size) {
  if (!file_) throw FileSystemException("File is closed", path_);
  if (std::fwrite(data, 1, size, file_) != size) {
    throw FileSystemException("Cannot write to file", path_, errno);
  }
}

void FilePdfDownloadSink::close() {
  if (!file_) return;
  std::FILE* file = file_;
  file_ = nullptr;
  const bool flushed = std::fflush(file) == 0;
  const int flushError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!flushed) throw FileSystemException("Cannot write to file", path_, flushError);
  if (!closed) throw FileSystemException("Cannot close file", path_, errno);
}

}  // namespace vv
