#pragma once
// Where the bytes of one download are written: normally the attempt's temporary file. Opened,
// written and closed on the transfer's worker thread.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vv {

class PdfDownloadSink {
 public:
  virtual ~PdfDownloadSink() = default;
  // Throw FileSystemException on failure.
  virtual void write(const char* data, size_t size) = 0;
  // Flushes and closes; further calls do nothing.
  virtual void close() = 0;
};

// Writes a file with one system call per chunk (chunks are large). Opening truncates and takes
// the file's advisory lock, held until it is closed, which tells the clean-up of stale temporary
// files that the file is in use; failures raise FileSystemException.
//
// A large file is flushed to the disk as it grows, by a thread of its own, so that the flush
// before closing finds little left to do; a failure of those flushes is reported by close.
class FilePdfDownloadSink : public PdfDownloadSink {
 public:
  explicit FilePdfDownloadSink(const std::string& path);
  ~FilePdfDownloadSink() override;  // closes, ignoring errors
  void write(const char* data, size_t size) override;
  // Flushes the file to the disk before closing it.
  void close() override;

 private:
  void flushWhileWriting(int fd);
  void stopFlushing() noexcept;

  std::string path_;
  int64_t written_ = 0;
  int64_t flushAsked_ = 0;  // bytes the flushing thread was last asked to flush
  int fd_ = -1;

  std::thread flusher_;
  std::mutex flushMutex_;
  std::condition_variable flushWake_;
  bool flushWanted_ = false;
  bool flushStop_ = false;
  int flushError_ = 0;  // errno of the first failed flush
};

}  // namespace vv
