/*
 * Converts manifests to and from JSON and judges their values. Parsing checks only presence and
 * types, so its result may still have an empty version or a negative size until checkPublished or
 * isWellFormed has looked at it. Those two state the same rules separately and must change
 * together, or the network and the cache would accept different manifests.
 */
#include "app/services/pdf_download/pdf_download_manifest.h"

#include <limits>

#include "app/services/pdf_download/pdf_download_exception.h"

namespace vv {

nlohmann::ordered_json PdfDownloadManifest::toJson() const {
  // The ordered type keeps insertion order; the plain one would sort the keys and put "sha256"
  // first.
  nlohmann::ordered_json json;
  json["version"] = version;
  json["sha256"] = sha256;
  json["size"] = size;
  return json;
}

std::string PdfDownloadManifest::toJsonText() const {
  return toJson().dump();
}

PdfDownloadManifest PdfDownloadManifest::fromJson(const nlohmann::json& json) {
  const auto invalid = [] { return PdfManifestException("Invalid PDF manifest payload."); };
  if (!json.is_object()) throw invalid();
  const auto version = json.find("version");
  const auto sha256 = json.find("sha256");
  const auto size = json.find("size");
  if (version == json.end() || !version->is_string()) throw invalid();
  if (sha256 == json.end() || !sha256->is_string()) throw invalid();
  if (size == json.end() || !size->is_number_integer()) throw invalid();
  // An integer above the signed range, such as 9223372036854775808, passes the type check but
  // would not fit the int64_t field, so it is refused before the conversion.
  if (size->is_number_unsigned() &&
      size->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    throw invalid();
  }
  return {version->get<std::string>(), sha256->get<std::string>(), size->get<int64_t>()};
}

void PdfDownloadManifest::checkPublished() const {
  if (version.empty()) throw PdfManifestException("Manifest version must be a non-empty string.");
  if (!isLowercaseSha256Hex(sha256)) {
    throw PdfManifestException("Manifest sha256 must be a 64-character lowercase hex string.");
  }
  if (size < 1) throw PdfManifestException("Manifest size must be a positive integer.");
  // The limit itself is allowed: 2147483648 passes and 2147483649 fails.
  if (size > kMaxSize) {
    throw PdfManifestException("Manifest size must be at most " + std::to_string(kMaxSize) +
                               " bytes.");
  }
}

bool PdfDownloadManifest::isWellFormed() const {
  return !version.empty() && isLowercaseSha256Hex(sha256) && size > 0 && size <= kMaxSize;
}

bool isLowercaseSha256Hex(const std::string& text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace vv
