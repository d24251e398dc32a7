#pragma once
// The address a book is downloaded from: the configured one with "v" set to the start of the hash,
// so that every published version has its own address (and caches between never serve a stale one).

#include <string>

#include "app/services/pdf_download/pdf_download_manifest.h"

namespace vv {

// `pdfUrl` with its query kept and "v" set (replacing any) to the first 16 characters of
// `manifest.sha256` (all of it when shorter).
std::string pdfUriFor(const std::string& pdfUrl, const PdfDownloadManifest& manifest);

}  // namespace vv
