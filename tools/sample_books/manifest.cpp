/*
 * Reads a file once to get both its SHA-256 and its byte count, then writes them with the version
 * as a small JSON file. The PDF must be complete before the call, as the manifest describes the
 * bytes found at that moment.
 */
#include "tools/sample_books/manifest.h"

#include <openssl/evp.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

namespace vv::samples {
namespace {

struct Sha256 {
  std::string hex;
  std::uint64_t size = 0;
};

Sha256 hashFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  // The deleter also frees the context when the code below throws.
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 is not available");
  }
  Sha256 result;
  std::vector<char> buffer(1 << 16);
  // The last read usually comes up short and fails the stream, yet its bytes still count: 70000
  // bytes arrive as 65536 and then 4464. An empty read ends the loop when the size is an exact
  // multiple of the buffer.
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    std::streamsize n = in.gcount();
    if (n <= 0) break;
    EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<size_t>(n));
    result.size += static_cast<std::uint64_t>(n);
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(ctx.get(), digest, &length);
  static const char* kHex = "0123456789abcdef";
  for (unsigned int i = 0; i < length; ++i) {
    // High half first, so byte 0x0A gives "0a" and 32 bytes give 64 digits.
    result.hex += kHex[digest[i] >> 4];
    result.hex += kHex[digest[i] & 0xF];
  }
  return result;
}

}  // namespace

void writeManifest(const std::string& pdfPath, const std::string& manifestPath,
                   const std::string& version) {
  Sha256 digest = hashFile(pdfPath);
  // The ordered variant keeps the keys in insertion order.
  nlohmann::ordered_json manifest;
  manifest["version"] = version;
  manifest["sha256"] = digest.hex;
  manifest["size"] = digest.size;
  std::ofstream out(manifestPath, std::ios::trunc);
  out << manifest.dump(2) << '\n';
  if (!out) throw std::runtime_error("cannot write " + manifestPath);
}

}  // namespace vv::samples
