#pragma once
// The file side of the PDF cache ("pdf" in the application-support directory). Every function
// here blocks on the file system: call them on worker threads only.

#include <optional>
#include <string>

#include "app/services/pdf_download/pdf_download_manifest.h"

namespace vv {

// Creates "<supportDirectory>/pdf" (with missing parents) when absent; returns its path.
std::string ensurePdfCacheDirectory(const std::string& supportDirectory);

// The sidecar's manifest. A missing file, content that is not a JSON object, malformed JSON or a
// failing `fromJson` give none; other read errors raise FileSystemException.
std::optional<PdfDownloadManifest> readManifestSidecar(const std::string& path);

// Writes the manifest as compact JSON (UTF-8). Raises FileSystemException.
void writeManifestSidecar(const std::string& path, const PdfDownloadManifest& manifest);

// The file at `path` is what `manifest` describes: the manifest is well-formed, the file's length
// equals `size` and its SHA-256 equals `sha256`. A missing or unreadable file does not match.
bool fileMatchesManifest(const std::string& path, const PdfDownloadManifest& manifest);

// Renames `from` to `to`, replacing `to` in one step. Raises FileSystemException.
void renameFile(const std::string& from, const std::string& to);

// Deletes the file if it exists; every error is ignored.
void deleteFileQuietly(const std::string& path);

// "<stem>.download.<microseconds since the epoch>.tmp" in `directory`.
std::string temporaryDownloadPath(const std::string& directory, const std::string& pdfFileName);

}  // namespace vv
