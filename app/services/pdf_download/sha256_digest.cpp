/*
 * Wraps libcrypto's digest in an object that is fed piece by piece and read out once, and uses it
 * to hash files without loading them whole.
 */
#include "app/services/pdf_download/sha256_digest.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

#include "app/services/pdf_download/pdf_download_exception.h"

namespace vv {

struct Sha256Digest::Context {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  bool finished = false;
  // EVP_MD_CTX_free accepts null, so a failed allocation needs no special case.
  ~Context() { EVP_MD_CTX_free(ctx); }
};

Sha256Digest::Sha256Digest() : context_(std::make_unique<Context>()) {
  if (!context_->ctx || EVP_DigestInit_ex(context_->ctx, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 is not available");
  }
}

// Defined here because unique_ptr needs the complete Context to delete it.
Sha256Digest::~Sha256Digest() = default;

void Sha256Digest::update(const void* data, size_t size) {
  if (context_->finished) throw std::logic_error("Sha256Digest used after finishHex");
  EVP_DigestUpdate(context_->ctx, data, size);
}

std::string Sha256Digest::finishHex() {
  if (context_->finished) throw std::logic_error("Sha256Digest finished twice");
  context_->finished = true;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context_->ctx, digest, &length);
  static const char* hex = "0123456789abcdef";
  std::string text;
  text.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High four bits first: byte 0xA7 becomes "a7", and the 32 bytes of a SHA-256 digest become 64
    // characters.
    text += hex[digest[i] >> 4];
    text += hex[digest[i] & 15];
  }
  return text;
}

std::string sha256FileHex(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileSystemException("Cannot open file", path, errno);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  Sha256Digest digest;
  std::vector<char> buffer(1 << 20);
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n == 0) break;
    if (n < 0) {
      // A signal interrupted the read before any data came; try again.
      if (errno == EINTR) continue;
      // Saved first, since close may overwrite errno.
      const int error = errno;
      ::close(fd);
      throw FileSystemException("Cannot read file", path, error);
    }
    // Only the n bytes just read count; the rest of the buffer may hold older data.
    digest.update(buffer.data(), static_cast<size_t>(n));
  }
  ::close(fd);
  return digest.finishHex();
}

}  // namespace vv
