// The book manifest: as the download host sends it (strict UTF-8, bounded JSON, `fromJson`, the
// publication rules), as the cache's sidecar file holds it (`readManifestSidecar`), and the round
// trip through the compact text the program writes.

#include <cstdint>
#include <optional>
#include <string>

#include "app/platform/bounded_json.h"
#include "app/services/pdf_download/pdf_cache_files.h"
#include "app/services/pdf_download/pdf_download_exception.h"
#include "app/services/pdf_download/pdf_download_manifest.h"
#include "base/utf8.h"
#include "fuzz/fuzz_support.h"

namespace {

using vv::PdfDownloadManifest;

// The manifest in `text` as the preferences and the sidecar are read: bounded JSON, an object,
// `fromJson`. `fromJson` may fail only with its own exception.
std::optional<PdfDownloadManifest> manifestIn(const std::string& text) {
  const auto json = vv::parseBoundedJson(text, PdfDownloadManifest::kMaxJsonDepth);
  if (!json || !json->is_object()) return std::nullopt;
  try {
    return PdfDownloadManifest::fromJson(*json);
  } catch (const vv::PdfManifestException&) {
    return std::nullopt;
  }
}

void checkRules(const PdfDownloadManifest& manifest) {
  bool refused = false;
  try {
    manifest.checkPublished();
  } catch (const vv::PdfManifestException&) {
    refused = true;
  }
  VV_FUZZ_CHECK(refused == !manifest.isWellFormed());
  if (manifest.isWellFormed()) {
    VV_FUZZ_CHECK(!manifest.version.empty());
    VV_FUZZ_CHECK(vv::isLowercaseSha256Hex(manifest.sha256));
    VV_FUZZ_CHECK(manifest.size > 0 && manifest.size <= PdfDownloadManifest::kMaxSize);
  }
}

const vv::fuzz::ScratchDirectory& scratch() {
  static const vv::fuzz::ScratchDirectory directory;
  return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(vv::fuzz::asText(data, size));
  const auto manifest = manifestIn(body);

  // A body the host sends is refused before parsing unless it is UTF-8; JSON is UTF-8 anyway, up
  // to the NUL where the reader ends the text.
  if (manifest) VV_FUZZ_CHECK(vv::isWellFormedUtf8(body.substr(0, body.find('\0'))));

  if (manifest) {
    checkRules(*manifest);
    // The committed form reads back as the same manifest, with the same hash.
    const std::string written = manifest->toJsonText();
    const auto reread = manifestIn(written);
    VV_FUZZ_CHECK(reread.has_value());
    VV_FUZZ_CHECK(*reread == *manifest);
    VV_FUZZ_CHECK(std::hash<PdfDownloadManifest>()(*reread) ==
                  std::hash<PdfDownloadManifest>()(*manifest));
    VV_FUZZ_CHECK(reread->toJsonText() == written);
  }

  // The sidecar file: the same answer as the text, never an exception for its content.
  if (body.size() <= PdfDownloadManifest::kMaxJsonBytes) {
    scratch().write("manifest.json", body);
    const auto fromFile = vv::readManifestSidecar(scratch().file("manifest.json"));
    VV_FUZZ_CHECK(fromFile == manifest);
  }
  return 0;
}
