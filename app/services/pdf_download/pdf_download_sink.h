#pragma once
// Where the bytes of one download are written: normally the attempt's temporary file. Opened,
// written and closed on the transfer's worker thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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
class FilePdfDownloadSink : public PdfDownloadSink {
 public:
  explicit FilePdfDownloadSink(const std::string& path);
  ~FilePdfDownloadSink() override;  // closes, ignoring errors
  void write(const char* data, size_t size) override;
  // Flushes the file to the disk before closing it.
  void close() override;

 private:
  std::string path_;
  int64_t written_ = 0;
  int64_t handedToDisk_ = 0;  // bytes whose writing back has been started
  int fd_ = -1;
};

}  // namespace vv
