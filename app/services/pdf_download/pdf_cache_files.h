#pragma once
// The file side of the PDF cache ("pdf" in the application-support directory). Every function
// here blocks on the file system: call them on worker threads only.

#include <optional>
#include <string>
#include <vector>

#include "app/services/pdf_download/pdf_download_manifest.h"

namespace vv {

// Creates "<supportDirectory>/pdf" (with missing parents) when absent; returns its path.
std::string ensurePdfCacheDirectory(const std::string& supportDirectory);

// The sidecar's manifest. A missing file, content that is not a JSON object, malformed JSON or a
// failing `fromJson` give none; other read errors raise FileSystemException.
std::optional<PdfDownloadManifest> readManifestSidecar(const std::string& path);

// Writes the manifest as compact JSON (UTF-8) and flushes it to the disk before returning.
// Raises FileSystemException. A crash while it writes leaves a file that reads as no manifest.
void writeManifestSidecar(const std::string& path, const PdfDownloadManifest& manifest);

// Where a commit keeps the new manifest until the commit is complete: the sidecar's name with
// ".pending". Written before the new PDF replaces the old one, renamed to the sidecar last, so
// that after a crash the pending manifest tells whether the PDF in the cache is already the new
// one (see PdfCacheCommit::readLocalCopy).
std::string pendingSidecarPath(const std::string& sidecarPath);

// The file at `path` is what `manifest` describes: the manifest is well-formed, the file's length
// equals `size` and its SHA-256 equals `sha256`. A missing or unreadable file does not match.
bool fileMatchesManifest(const std::string& path, const PdfDownloadManifest& manifest);

// Renames `from` to `to`, replacing `to` in one step, and flushes the folder so that the rename
// survives a power loss. Raises FileSystemException.
void renameFile(const std::string& from, const std::string& to);

// Deletes the file if it exists; every error is ignored.
void deleteFileQuietly(const std::string& path);

// "<stem>.download.<microseconds since the epoch>.tmp" in `directory`.
std::string temporaryDownloadPath(const std::string& directory, const std::string& pdfFileName);

// Whether `name` is one of the temporary names `temporaryDownloadPath` gives for `pdfFileName`.
bool isTemporaryDownloadName(const std::string& name, const std::string& pdfFileName);

// Deletes what interrupted attempts left in `directory`: plain files (or links, never what they
// point to) whose name is one of this book's temporary names, unless a running attempt holds its
// lock (another instance of the program may be downloading the same book). Errors are ignored.
// Returns the names deleted.
std::vector<std::string> removeStaleTemporaryFiles(const std::string& directory,
                                                   const std::string& pdfFileName);

}  // namespace vv
