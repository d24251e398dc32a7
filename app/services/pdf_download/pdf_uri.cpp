/*
 * Builds a download address that changes when the first 16 hash characters change.
 */
#include "app/services/pdf_download/pdf_uri.h"

#include "app/platform/http/url_policy.h"

namespace vv {

std::string pdfUriFor(const std::string& pdfUrl, const PdfDownloadManifest& manifest) {
  return withQueryParameter(pdfUrl, "v", manifest.sha256.substr(0, 16));
}

}  // namespace vv
