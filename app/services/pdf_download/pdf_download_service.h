#pragma once
// Keeps a verified copy of one book in the local cache, refreshes it from the download host and
// publishes its state as PdfDownloadSnapshot. One service per book, created at start-up and kept
// for the whole run.
//
// The service coordinates four parts: the connection its requests share, the manifest fetch, the
// transfer of the PDF and the cache commit. It owns the snapshot, the single refresh in flight
// and the notifications.
//
// Threads: the service lives on the UI thread; its snapshot changes and notifications happen
// there. Network transfers, hashing and every file operation run on worker threads. The
// preferences store is borrowed and must outlive the service.

#include <optional>

#include "app/platform/preferences_store.h"
#include "app/services/pdf_download/pdf_book_transfer.h"
#include "app/services/pdf_download/pdf_cache_commit.h"
#include "app/services/pdf_download/pdf_document_config.h"
#include "app/services/pdf_download/pdf_download_collaborators.h"
#include "app/services/pdf_download/pdf_download_connection.h"
#include "app/services/pdf_download/pdf_download_snapshot.h"
#include "app/services/pdf_download/pdf_manifest_fetch.h"
#include "base/change_notifier.h"
#include "base/future.h"
#include "base/scheduler.h"

namespace vv {

// The service's listeners hear of every snapshot change, progress included.
class PdfDownloadService : public ChangeNotifier {
 public:
  // With the program's collaborators.
  explicit PdfDownloadService(PreferencesStore& preferences,
                              PdfDocumentConfig documentConfig = PdfDocumentConfig::handbook(),
                              Scheduler& scheduler = Scheduler::instance());
  // With `collaborators`, the program's own filling every empty field.
  PdfDownloadService(PreferencesStore& preferences, PdfDocumentConfig documentConfig,
                     Scheduler& scheduler, PdfDownloadCollaborators collaborators);
  PdfDownloadService(const PdfDownloadService&) = delete;
  PdfDownloadService& operator=(const PdfDownloadService&) = delete;

  const PdfDocumentConfig& documentConfig() const { return config_; }
  // Every replacement notifies the listeners, synchronously.
  const PdfDownloadSnapshot& snapshot() const { return _snapshot; }
  bool hasCachedPdf() const { return _snapshot.hasCachedPdf; }

  // Notifies, after the snapshot listeners, when the cached copy appears, disappears or is
  // replaced: `hasCachedPdf`, the cached file or its manifest changed. Never for progress.
  ChangeNotifier& cachedCopyChanged() { return cachedCopy_; }

  // Deletes the temporary files interrupted attempts left, checks the local cache and publishes
  // whether it holds a verified PDF, clearing any error. Errors of the cache check are not caught.
  Future<Unit> initialize();

  // Single flight: while a refresh runs, every call returns that same operation. Never fails:
  // errors end up in the snapshot.
  Future<Unit> refreshInBackground();

 private:
  // What the cached-copy listeners follow.
  struct CachedCopy {
    bool hasCachedPdf = false;
    std::optional<std::string> cachedFilePath;
    std::optional<PdfDownloadManifest> manifest;
    bool operator==(const CachedCopy&) const = default;
  };

  void publish(const PdfDownloadSnapshotChanges& changes);
  // The same, for a change that names the cached copy, with the manifest that copy matches.
  void publishCopy(const PdfDownloadSnapshotChanges& changes,
                    std::optional<PdfDownloadManifest> manifest);
  void publishProgress(int64_t receivedBytes);
  Future<Unit> _refresh();
  Future<Unit> bringUpToDate(const PdfDownloadManifest& remote, const PdfLocalCopy& local);
  void _reportFailure(std::exception_ptr error);

  // Declared before the parts, which borrow them.
  const PdfDocumentConfig config_;
  const PdfDownloadCollaborators collaborators_;
  PdfDownloadConnection connection_;
  PdfCacheCommit cache_;
  PdfManifestFetch manifestFetch_;
  PdfBookTransfer transfer_;

  PdfDownloadSnapshot _snapshot;
  std::optional<PdfDownloadManifest> copyManifest_;
  ValueNotifier<CachedCopy> cachedCopy_;
  std::optional<Future<Unit>> _refreshInFlight;
};

}  // namespace vv
