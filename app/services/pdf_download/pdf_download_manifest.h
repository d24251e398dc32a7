#pragma once
// What the download host says about the current book: an opaque version, the SHA-256 of the PDF
// bytes and their count. The committed manifest is kept in the preferences and as a sidecar file.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace vv {

struct PdfDownloadManifest {
  // The largest book the program accepts. The books take a few tens of MB; a body is read up to
  // the manifest's size, so a larger size could only be a mistake or a way to fill the disk.
  static constexpr int64_t kMaxSize = int64_t{2} * 1024 * 1024 * 1024;  // 2 GiB
  // A manifest is a few hundred bytes of flat JSON: reading stops past this many bytes, and
  // deeper nesting is refused before parsing.
  static constexpr size_t kMaxJsonBytes = 64 * 1024;
  static constexpr int kMaxJsonDepth = 16;

  std::string version;
  std::string sha256;
  int64_t size = 0;

  bool operator==(const PdfDownloadManifest&) const = default;

  // {"version", "sha256", "size"} in this order.
  nlohmann::ordered_json toJson() const;
  // Compact JSON text of `toJson`.
  std::string toJsonText() const;

  // Requires "version" and "sha256" to be strings and "size" an integer (a number written with a
  // fraction or an exponent is not one); else PdfManifestException "Invalid PDF manifest payload.".
  static PdfDownloadManifest fromJson(const nlohmann::json& json);

  // The rules a manifest from the network must meet, checked in this order (a size beyond
  // kMaxSize breaks the last); the first broken one raises its PdfManifestException.
  void checkPublished() const;
  // The same rules as a yes/no answer (for the local cache check).
  bool isWellFormed() const;
};

// "^[0-9a-f]{64}$"
bool isLowercaseSha256Hex(const std::string& text);

}  // namespace vv

template <>
struct std::hash<vv::PdfDownloadManifest> {
  size_t operator()(const vv::PdfDownloadManifest& m) const noexcept {
    size_t h = std::hash<std::string>()(m.version);
    h = h * 31 + std::hash<std::string>()(m.sha256);
    return h * 31 + std::hash<int64_t>()(m.size);
  }
};
