#include "app/services/pdf_download/pdf_download_sink.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "app/services/pdf_download/pdf_download_exception.h"

namespace vv {

FilePdfDownloadSink::FilePdfDownloadSink(const std::string& path) : path_(path) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) throw FileSystemException("Cannot open file", path, errno);
  // Only our own clean-up takes it, and only without waiting: this never blocks.
  ::flock(fd_, LOCK_EX | LOCK_NB);
}

FilePdfDownloadSink::~FilePdfDownloadSink() {
  if (fd_ >= 0) ::close(fd_);
}

void FilePdfDownloadSink::write(const char* data, size_t size) {
  if (fd_ < 0) throw FileSystemException("File is closed", path_);
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileSystemException("Cannot write to file", path_, errno);
    }
    data += n;
    size -= static_cast<size_t>(n);
    written_ += n;
  }
  // Start writing what came so far back to the disk while the rest arrives, so that the flush at
  // the end finds little left to do.
  constexpr int64_t kWriteBackStep = 8 << 20;
  if (written_ - handedToDisk_ >= kWriteBackStep) {
    ::sync_file_range(fd_, handedToDisk_, written_ - handedToDisk_, SYNC_FILE_RANGE_WRITE);
    handedToDisk_ = written_;
  }
}

void FilePdfDownloadSink::close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  // On the disk before it may replace the cached book.
  if (::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    throw FileSystemException("Cannot write to file", path_, error);
  }
  if (::close(fd) != 0) throw FileSystemException("Cannot close file", path_, errno);
}

}  // namespace vv
