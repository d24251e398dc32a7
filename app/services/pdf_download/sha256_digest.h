#pragma once
// Chunked SHA-256 over libcrypto (hardware-accelerated). Blocking work: use it on worker threads.

#include <cstddef>
#include <memory>
#include <string>

namespace vv {

class Sha256Digest {
 public:
  Sha256Digest();
  ~Sha256Digest();
  Sha256Digest(const Sha256Digest&) = delete;
  Sha256Digest& operator=(const Sha256Digest&) = delete;

  void update(const void* data, size_t size);
  // Lower-case hex of the digest; the digest takes no more input afterwards.
  std::string finishHex();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

// Lower-case hex SHA-256 of a file, read as a stream. Throws FileSystemException.
std::string sha256FileHex(const std::string& path);

}  // namespace vv
