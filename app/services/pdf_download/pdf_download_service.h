#pragma once
// Keeps a verified copy of one book in the local cache, refreshes it from the download host and
// publishes its state as PdfDownloadSnapshot. One service per book, created at start-up and kept
// for the whole run.
//
// Threads: the service lives on the UI thread; its snapshot changes and notifications happen
// there. Network transfers, hashing and every file operation run on worker threads.
//
// Ownership: the service owns its snapshot, the running refresh, its HTTP client (created lazily,
// replaced after an abort) and the request in flight. The preferences store is borrowed and must
// outlive the service.

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/future.h"
#include "base/change_notifier.h"
#include "app/platform/http/http_client.h"
#include "app/platform/preferences_store.h"
#include "base/scheduler.h"
#include "app/services/pdf_download/pdf_document_config.h"
#include "app/services/pdf_download/pdf_download_manifest.h"
#include "app/services/pdf_download/pdf_download_sink.h"
#include "app/services/pdf_download/pdf_download_snapshot.h"

namespace vv {

class PdfDownloadBody;

class PdfDownloadService : public ChangeNotifier {
 public:
  explicit PdfDownloadService(PreferencesStore& preferences,
                              PdfDocumentConfig documentConfig = PdfDocumentConfig::handbook(),
                              Scheduler& scheduler = Scheduler::instance());
  ~PdfDownloadService() override;
  PdfDownloadService(const PdfDownloadService&) = delete;
  PdfDownloadService& operator=(const PdfDownloadService&) = delete;

  const PdfDocumentConfig& documentConfig() const { return _config; }
  // Every replacement notifies the listeners, synchronously.
  const PdfDownloadSnapshot& snapshot() const { return _snapshot; }
  bool hasCachedPdf() const { return _snapshot.hasCachedPdf; }

  // Deletes the temporary files interrupted attempts left, checks the local cache and publishes
  // whether it holds a verified PDF, clearing any error. Errors of the cache check are not caught.
  Future<Unit> initialize();

  // Single flight: while a refresh runs, every call returns that same operation. Never fails:
  // errors end up in the snapshot.
  Future<Unit> refreshInBackground();

  // ---- Collaborators, replaceable (tests). All are called on the UI thread unless noted.
  // The application-support directory; the cache is its "pdf" folder.
  std::function<std::string()> applicationSupportDirectoryProvider;
  // The path of a new temporary file for one attempt, given the cache directory and pdfFileName.
  std::function<std::string(const std::string& cacheDirectory, const std::string& pdfFileName)>
      temporaryFileFactory;
  // Opens the temporary file for writing. Called on a worker thread.
  std::function<std::unique_ptr<PdfDownloadSink>(const std::string& path)> downloadSinkFactory;
  // Stores the committed manifest text under a key; a failed future counts as a storage error.
  std::function<Future<Unit>(const std::string& key, const std::string& value)>
      preferenceStringWriter;
  std::function<std::unique_ptr<HttpClient>()> httpClientFactory;
  // Receives errors nobody expected, with what the service was doing.
  std::function<void(std::exception_ptr error, const std::string& context)> errorReporter;
  // The network limits: connecting, waiting for a response, a silent body, a whole manifest.
  std::chrono::milliseconds networkTimeout{15000};
  // A PDF body slower than this on average over `lowSpeedPeriod` fails its attempt like a silent
  // one: a trickle of a byte now and then would otherwise keep the download open for ever.
  int64_t minimumBytesPerSecond = 1024;
  std::chrono::milliseconds lowSpeedPeriod{60000};

  // The steps of replacing the cached book, in order; the observer sees each as it is done (on a
  // worker or the UI thread). A test stops the process there to check that every moment of a
  // commit is safe to crash in.
  enum class CommitStep {
    verified,
    pendingSidecarWritten,
    pdfReplaced,
    preferenceStored,
    committed
  };
  std::function<void(CommitStep step)> commitStepObserver;

  // A manifest is a few hundred bytes of flat JSON: reading stops past this many bytes, and
  // deeper nesting is refused before parsing.
  static constexpr size_t kMaxManifestBytes = 64 * 1024;
  static constexpr int kMaxManifestDepth = 16;

 private:
  struct LocalCacheState {
    bool hasCachedPdf = false;
    std::optional<std::string> cachedFilePath;
    std::optional<PdfDownloadManifest> manifest;
    // The cached PDF is the one of an interrupted commit's pending manifest: the commit's last
    // steps (preference, sidecar) are still to be done.
    bool commitInterrupted = false;
  };
  using RequestOpener =
      std::function<std::shared_ptr<HttpExchange>(HttpRequest, std::shared_ptr<HttpBodySink>)>;

  void _publish(PdfDownloadSnapshot next);
  Future<Unit> _refresh();
  void _reportFailure(std::exception_ptr error);

  // Also completes a commit that a crash interrupted after the new PDF was in place, and drops
  // one interrupted before.
  Future<LocalCacheState> _readLocalCacheState();
  Future<Unit> _completeInterruptedCommit(PdfDownloadManifest manifest,
                                          std::optional<PdfDownloadManifest> persisted);
  void _observe(CommitStep step) const;
  std::optional<PdfDownloadManifest> _readPersistedManifest() const;
  Future<PdfDownloadManifest> _fetchRemoteManifest();

  std::shared_ptr<HttpExchange> _openOwnedRequest(HttpRequest request,
                                                  std::shared_ptr<HttpBodySink> sink);
  Future<std::shared_ptr<HttpExchange>> _sendRequest(RequestOpener opener, HttpRequest request,
                                                     std::shared_ptr<HttpBodySink> sink,
                                                     std::exception_ptr badStatusError);
  void _abortActiveRequest();

  Future<std::string> _downloadAndCache(PdfDownloadManifest manifest);
  Future<std::string> _downloadAndCacheOnce(PdfDownloadManifest manifest);
  std::exception_ptr _convertAttemptError(std::exception_ptr error);
  void _verify(const PdfDownloadBody& body, const PdfDownloadManifest& manifest) const;

  Future<Unit> _commit(PdfDownloadManifest manifest, std::string pdfPath);
  Future<Unit> _persistManifest(PdfDownloadManifest manifest);
  Future<Unit> _discardUncommittedCache(std::string pdfPath);
  // Deletes this book's stale temporary files (pdf_cache_files.h) on a worker. Never fails.
  Future<Unit> _removeStaleTemporaryFiles();

  std::string _supportDirectory() const;
  void _publishProgress(int64_t receivedBytes);

  const PdfDocumentConfig _config;
  PreferencesStore& _preferences;
  Scheduler& _scheduler;
  PdfDownloadSnapshot _snapshot;
  std::optional<Future<Unit>> _refreshInFlight;
  std::unique_ptr<HttpClient> _httpClient;
  std::shared_ptr<HttpExchange> _activeRequest;
  RequestOpener _manifestRequestOpener;
  RequestOpener _pdfRequestOpener;
  // Progress posted from workers checks this before touching the service.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace vv
