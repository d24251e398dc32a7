#pragma once
// Blocking file helpers for data that must never be left half-written: replace-by-rename and an
// advisory lock shared by every process of the program. Call them off the UI thread.

#include <cstddef>
#include <string>

namespace vv {

// Writes `contents` to a new temporary file beside `path`, flushes it to the disk and renames it
// over `path`, so a reader (or a crash) sees the old file or the new one, never a mix. Creates
// missing parent folders. Throws std::system_error on failure (the old file then stays as it was).
void writeFileAtomically(const std::string& path, const std::string& contents);

// Reads a whole file; throws std::system_error when it cannot be opened or read.
std::string readWholeFile(const std::string& path);
// Reads at most `maxBytes` from the start of a file (a file may grow while it is read, so its size
// alone does not bound the memory). Throws std::system_error like readWholeFile.
std::string readFileHead(const std::string& path, size_t maxBytes);

// An exclusive advisory lock (flock) on `lockPath`, created if missing, held until destruction.
// Blocks while another process (or another FileLock in this one) holds it.
class FileLock {
 public:
  explicit FileLock(const std::string& lockPath);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace vv
