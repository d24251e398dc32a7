#pragma once
// Where the bytes of one download are written: normally the attempt's temporary file. Opened,
// written and closed on the transfer's worker thread.

#include <cstddef>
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

// Writes a file with one system call per chunk (chunks are large). Opening truncates; failures
// raise FileSystemException.
class FilePdfDownloadSink : public PdfDownloadSink {
 public:
  explicit FilePdfDownloadSink(const std::string& path);
  ~FilePdfDownloadSink() override;  // closes, ignoring errors
  void write(const char* data, size_t size) override;
  void close() override;

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace vv
