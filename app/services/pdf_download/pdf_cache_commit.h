#pragma once
// The local copy of one book: what the cache holds, and replacing it so that a crash at any
// moment leaves a book that matches its committed manifest.
//
// A commit goes: the new manifest is written beside the book under its pending name, the verified
// download is renamed over the book (`placeVerifiedCopy`), the manifest is stored in the
// preferences, and the pending manifest is renamed to the sidecar (`commit`). On the next start,
// `readLocalCopy` finishes a commit that a crash cut short after the new book was in place and
// drops one cut short before.
//
// UI thread only; file work runs on workers. Borrows the configuration, the collaborators and the
// preferences store, which outlive it.

#include <optional>
#include <string>

#include "app/platform/preferences_store.h"
#include "app/services/pdf_download/pdf_document_config.h"
#include "app/services/pdf_download/pdf_download_collaborators.h"
#include "app/services/pdf_download/pdf_download_manifest.h"
#include "base/future.h"
#include "base/scheduler.h"

namespace vv {

// A verified book in the cache, or none.
struct PdfLocalCopy {
  bool hasCachedPdf = false;
  std::optional<std::string> cachedFilePath;      // absolute
  std::optional<PdfDownloadManifest> manifest;    // the one it matches

  bool operator==(const PdfLocalCopy&) const = default;
};

class PdfCacheCommit {
 public:
  PdfCacheCommit(const PdfDocumentConfig& config, const PdfDownloadCollaborators& collaborators,
                 PreferencesStore& preferences, Scheduler& scheduler);

  // The book in the cache when its bytes match both committed manifests (preference and
  // sidecar); also completes or drops an interrupted commit. Fails when the cache cannot be read.
  Future<PdfLocalCopy> readLocalCopy();

  // The cache directory, created when missing.
  Future<std::string> ensureDirectory();
  // Where the book goes in `cacheDirectory`.
  std::string pdfPathIn(const std::string& cacheDirectory) const;
  // Where the manifest of a commit in progress waits in `cacheDirectory`.
  std::string pendingManifestPathIn(const std::string& cacheDirectory) const;

  // The first half of a commit, for a download already verified against `manifest`: the pending
  // manifest goes down, then the download replaces the book. Fails with the file error.
  Future<Unit> placeVerifiedCopy(std::string temporaryPath, std::string cacheDirectory,
                                 PdfDownloadManifest manifest);
  // The second half, for the book placed at `pdfPath`: the manifest is stored and the pending one
  // becomes the sidecar. On failure the new book, its manifests and the preference are removed
  // and the commit fails with ManifestPersistenceException.
  Future<Unit> commit(PdfDownloadManifest manifest, std::string pdfPath);

  // Deletes this book's temporary files that interrupted attempts left (pdf_cache_files.h), on a
  // worker. Never fails.
  Future<Unit> removeStaleTemporaryFiles();

 private:
  std::optional<PdfDownloadManifest> _readPersistedManifest() const;
  Future<Unit> completeInterruptedCommit(PdfDownloadManifest manifest,
                                          std::optional<PdfDownloadManifest> persisted);
  Future<Unit> _persistManifest(const PdfDownloadManifest& manifest);
  Future<Unit> discardUncommittedCopy(std::string pdfPath);
  std::string supportDirectoryPath() const;

  const PdfDocumentConfig& config_;
  const PdfDownloadCollaborators& collaborators_;
  PreferencesStore& preferences_;
  Scheduler& scheduler_;
};

}  // namespace vv
