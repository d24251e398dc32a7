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
  stopFlushing();
  if (fd_ >= 0) ::close(fd_);
}

void FilePdfDownloadSink::flushWhileWriting(int fd) {
  std::unique_lock lock(flushMutex_);
  for (;;) {
    flushWake_.wait(lock, [this] { return flushWanted_ || flushStop_; });
    if (flushStop_) return;
    flushWanted_ = false;
    lock.unlock();
    const int failed = ::fdatasync(fd) != 0 ? errno : 0;
    lock.lock();
    // A failed flush is reported once by the kernel: kept for close, which must not succeed.
    if (failed != 0 && flushError_ == 0) flushError_ = failed;
  }
}

void FilePdfDownloadSink::stopFlushing() noexcept {
  if (!flusher_.joinable()) return;
  {
    std::lock_guard lock(flushMutex_);
    flushStop_ = true;
  }
  flushWake_.notify_one();
  flusher_.join();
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
  // Have what came so far made durable step by step, beside the writing: the disk's flush takes
  // about as long as the bytes took to arrive, and the flush at the end then finds little to do.
  constexpr int64_t kFlushStep = 32 << 20;
  if (written_ - flushAsked_ >= kFlushStep) {
    flushAsked_ = written_;
    if (!flusher_.joinable()) flusher_ = std::thread([this, fd = fd_] { flushWhileWriting(fd); });
    {
      std::lock_guard lock(flushMutex_);
      flushWanted_ = true;
    }
    flushWake_.notify_one();
  }
}

void FilePdfDownloadSink::close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  stopFlushing();
  // On the disk before it may replace the cached book.
  const int error = ::fsync(fd) != 0 ? errno : flushError_;
  if (error != 0) {
    ::close(fd);
    throw FileSystemException("Cannot write to file", path_, error);
  }
  if (::close(fd) != 0) throw FileSystemException("Cannot close file", path_, errno);
}

}  // namespace vv
