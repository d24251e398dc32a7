#pragma once
// A MuPDF stream over a file that reads whole aligned blocks and tells a ReadProgress of every
// block the first time it is read, so that the amount read while opening is known (and never
// more than the file). It serves the document for as long as the document lives.

#include <mupdf/fitz.h>

#include <cstdint>
#include <memory>

#include "pdf/engine/mupdf_calls.h"
#include "pdf/engine/read_progress.h"

namespace vv::mupdf {

// A file open for reading by any number of streams, on any threads, each at a position of its
// own. It stays open while a stream over it lives, so all of them read the same bytes even when
// the path is replaced meanwhile.
class SharedFile {
 public:
  // Null on failure.
  static std::shared_ptr<SharedFile> open(const char* path, CallError* error);
  ~SharedFile();
  SharedFile(const SharedFile&) = delete;
  SharedFile& operator=(const SharedFile&) = delete;

  int fd() const { return fd_; }
  int64_t size() const { return size_; }

 private:
  SharedFile(int fd, int64_t size) : fd_(fd), size_(size) {}
  const int fd_;
  const int64_t size_;
};

// The stream holds a share of `file` and of `progress`, which may be null. Null on failure.
fz_stream* openCountingFileStream(fz_context* ctx, std::shared_ptr<SharedFile> file,
                                  std::shared_ptr<ReadProgress> progress, CallError* error);

}  // namespace vv::mupdf
