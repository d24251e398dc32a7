// PdfDownloadService: construction, the snapshot, the local cache check and the refresh with its
// failure reporting. Requests are in pdf_download_requests.cpp, the download and the commit in
// pdf_download_attempts.cpp.

#include "app/services/pdf_download/pdf_download_service.h"

#include <filesystem>
#include <stdexcept>

#include "app/platform/background.h"
#include "app/platform/bounded_json.h"
#include "app/platform/directories.h"
#include "base/error_text.h"
#include "app/platform/http/future_coroutine.h"
#include "app/platform/uncaught_errors.h"
#include "app/services/pdf_download/pdf_cache_files.h"
#include "app/services/pdf_download/pdf_download_exception.h"
#include "app/services/pdf_download/pdf_download_log.h"

namespace vv {

namespace {
// An unexpected error with what the service was doing when it happened.
class ErrorWithContext : public std::runtime_error {
 public:
  ErrorWithContext(const std::string& text, const std::string& context)
      : std::runtime_error("Exception caught " + context + ": " + text) {}
};
}  // namespace

PdfDownloadService::PdfDownloadService(PreferencesStore& preferences,
                                       PdfDocumentConfig documentConfig, Scheduler& scheduler)
    : _config(std::move(documentConfig)), _preferences(preferences), _scheduler(scheduler) {
  applicationSupportDirectoryProvider = [] {
    return DirectoryProvider::system().applicationSupportDirectory();
  };
  temporaryFileFactory = temporaryDownloadPath;
  downloadSinkFactory = [](const std::string& path) -> std::unique_ptr<PdfDownloadSink> {
    return std::make_unique<FilePdfDownloadSink>(path);
  };
  preferenceStringWriter = [this](const std::string& key, const std::string& value) {
    return _preferences.setString(key, value);
  };
  httpClientFactory = [this] {
    return std::make_unique<HttpClient>(HttpClientOptions{}, _scheduler);
  };
  errorReporter = [](std::exception_ptr error, const std::string& context) {
    reportUncaughtError(std::make_exception_ptr(ErrorWithContext(errorText(error), context)));
  };
  _manifestRequestOpener = [this](HttpRequest request, std::shared_ptr<HttpBodySink> sink) {
    return _openOwnedRequest(std::move(request), std::move(sink));
  };
  _pdfRequestOpener = _manifestRequestOpener;
}

PdfDownloadService::~PdfDownloadService() {
  if (_activeRequest) _activeRequest->abort();
}

void PdfDownloadService::_publish(PdfDownloadSnapshot next) {
  _snapshot = std::move(next);
  notifyListeners();
}

std::string PdfDownloadService::_supportDirectory() const {
  return applicationSupportDirectoryProvider();
}

Future<Unit> PdfDownloadService::initialize() {
  auto cleaning = _removeStaleTemporaryFiles();
  co_await cleaning;
  auto reading = _readLocalCacheState();
  const LocalCacheState local = co_await reading;
  auto changes = PdfDownloadSnapshotChanges().setHasCachedPdf(local.hasCachedPdf).clearError();
  if (local.cachedFilePath) {
    changes.setCachedFilePath(*local.cachedFilePath);
  } else {
    changes.clearPath();
  }
  _publish(_snapshot.copyWith(changes));
  co_return Unit{};
}

Future<Unit> PdfDownloadService::refreshInBackground() {
  if (_refreshInFlight) return *_refreshInFlight;
  auto refresh = _refresh();
  if (refresh.isDone()) return refresh;
  _refreshInFlight = refresh;
  refresh.whenDone([this](const Future<Unit>&) { _refreshInFlight.reset(); });
  return refresh;
}

std::optional<PdfDownloadManifest> PdfDownloadService::_readPersistedManifest() const {
  const auto text = _preferences.getString(_config.manifestPreferenceKey);
  // Only a manifest's worth of text is worth parsing here, on the UI thread.
  if (!text || text->size() > kMaxManifestBytes) return std::nullopt;
  try {
    const auto json = parseBoundedJson(*text, kMaxManifestDepth);
    if (!json || !json->is_object()) return std::nullopt;
    return PdfDownloadManifest::fromJson(*json);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

Future<Unit> PdfDownloadService::_removeStaleTemporaryFiles() {
  std::string supportDirectory;
  try {
    supportDirectory = _supportDirectory();
  } catch (...) {
    return readyUnit();  // the cache check that follows reports it
  }
  const std::string pdfFileName = _config.pdfFileName;
  Promise<Unit> done;
  runInBackground(
      [supportDirectory, pdfFileName] {
        const std::string directory = (std::filesystem::path(supportDirectory) / "pdf").string();
        for (const auto& name : removeStaleTemporaryFiles(directory, pdfFileName))
          logPdfDownloadEvent("Removed stale temporary file " + name);
      },
      _scheduler)
      .whenDone([done](const Future<Unit>&) { done.resolve(Unit{}); });
  return done.future();
}

Future<PdfDownloadService::LocalCacheState> PdfDownloadService::_readLocalCacheState() {
  const auto persisted = _readPersistedManifest();
  const std::string supportDirectory = _supportDirectory();
  const std::string pdfFileName = _config.pdfFileName;
  const std::string manifestFileName = _config.manifestFileName;
  auto checking = runInBackground(
      [=]() -> LocalCacheState {
        const std::filesystem::path directory = ensurePdfCacheDirectory(supportDirectory);
        const std::string candidate = (directory / pdfFileName).string();
        const std::string absolute = std::filesystem::absolute(candidate).string();
        const std::string pending = pendingSidecarPath((directory / manifestFileName).string());
        // A commit writes its pending manifest before the PDF is replaced: the PDF that matches it
        // is the new one; otherwise the commit never got that far and the old files stand.
        std::optional<PdfDownloadManifest> interrupted;
        try {
          interrupted = readManifestSidecar(pending);
        } catch (const FileSystemException&) {
        }
        if (interrupted && fileMatchesManifest(candidate, *interrupted))
          return {true, absolute, interrupted, /*commitInterrupted=*/true};
        deleteFileQuietly(pending);

        const auto sidecar = readManifestSidecar((directory / manifestFileName).string());
        if (!persisted || !sidecar || *persisted != *sidecar) return {};
        if (!fileMatchesManifest(candidate, *persisted)) return {};
        return {true, absolute, persisted};
      },
      _scheduler);
  LocalCacheState local = co_await checking;
  if (!local.commitInterrupted) co_return local;

  std::exception_ptr error;
  try {
    auto completing = _completeInterruptedCommit(*local.manifest, persisted);
    co_await completing;
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    logPdfDownloadError("completing an interrupted update failed: " + errorText(error));
    co_return LocalCacheState{};  // downloaded and committed again
  }
  local.commitInterrupted = false;
  co_return local;
}

Future<Unit> PdfDownloadService::_completeInterruptedCommit(
    PdfDownloadManifest manifest, std::optional<PdfDownloadManifest> persisted) {
  logPdfDownloadEvent("Completing the interrupted update of " + _config.pdfFileName);
  if (persisted != manifest) {
    auto persisting = _persistManifest(manifest);
    co_await persisting;
  }
  const std::string sidecar =
      (std::filesystem::path(_supportDirectory()) / "pdf" / _config.manifestFileName).string();
  auto promoting =
      runInBackground([sidecar] { renameFile(pendingSidecarPath(sidecar), sidecar); }, _scheduler);
  co_await promoting;
  co_return Unit{};
}

void PdfDownloadService::_observe(CommitStep step) const {
  if (commitStepObserver) commitStepObserver(step);
}

Future<Unit> PdfDownloadService::_refresh() {
  _publish(
      _snapshot.copyWith(PdfDownloadSnapshotChanges().setIsCheckingForUpdates(true).clearError()));
  std::exception_ptr error;
  try {
    auto fetching = _fetchRemoteManifest();
    const PdfDownloadManifest remote = co_await fetching;
    auto reading = _readLocalCacheState();
    const LocalCacheState local = co_await reading;
    if (local.hasCachedPdf && local.manifest == remote) {
      _publish(_snapshot.copyWith(PdfDownloadSnapshotChanges()
                                      .setHasCachedPdf(true)
                                      .setCachedFilePath(*local.cachedFilePath)
                                      .setIsCheckingForUpdates(false)
                                      .setIsDownloading(false)
                                      .clearError()));
      co_return Unit{};
    }

    // An outdated but valid copy stays readable while the new one downloads.
    auto downloadState = PdfDownloadSnapshotChanges()
                             .setIsDownloading(true)
                             .setHasCachedPdf(local.hasCachedPdf)
                             .setDownloadedBytes(0)
                             .setTotalBytes(remote.size);
    if (local.cachedFilePath) {
      downloadState.setCachedFilePath(*local.cachedFilePath);
    } else {
      downloadState.clearPath();
    }
    _publish(_snapshot.copyWith(downloadState));

    auto downloading = _downloadAndCache(remote);
    const std::string pdfPath = co_await downloading;
    auto committing = _commit(remote, pdfPath);
    co_await committing;
    _publish(_snapshot.copyWith(PdfDownloadSnapshotChanges()
                                    .setHasCachedPdf(true)
                                    .setCachedFilePath(std::filesystem::absolute(pdfPath).string())
                                    .setIsCheckingForUpdates(false)
                                    .setIsDownloading(false)
                                    .clearError()
                                    .resetProgress()));
  } catch (...) {
    error = std::current_exception();
  }
  if (error) _reportFailure(error);
  co_return Unit{};
}

void PdfDownloadService::_reportFailure(std::exception_ptr error) {
  auto changes = PdfDownloadSnapshotChanges()
                     .setIsCheckingForUpdates(false)
                     .setIsDownloading(false)
                     .resetProgress();
  const std::string text = errorText(error);
  try {
    std::rethrow_exception(error);
  } catch (const ManifestPersistenceException& e) {
    logPdfDownloadError(e.message() + " " + errorText(e.cause()));
    changes.setErrorMessage(e.message()).setFailure(PdfDownloadFailure::storage);
    changes.setHasCachedPdf(false).clearPath();
  } catch (const PdfDownloadException& e) {
    logPdfDownloadError(e.message());
    changes.setErrorMessage(e.message()).setFailure(e.failure());
  } catch (const HttpException& e) {
    switch (e.kind()) {
      case HttpErrorKind::timeout:
        logPdfDownloadError("request timed out: " + text);
        _abortActiveRequest();
        changes.setErrorMessage(_config.title + " request timed out. Please retry.")
            .setFailure(PdfDownloadFailure::noConnection);
        break;
      case HttpErrorKind::socket:
      case HttpErrorKind::protocol:
        logRefusedRedirect(e);
        logPdfDownloadError("connection failed: " + text);
        changes.setErrorMessage(_config.downloadFailedMessage)
            .setFailure(PdfDownloadFailure::noConnection);
        break;
      case HttpErrorKind::tls:
        logPdfDownloadError("secure connection failed: " + text);
        changes.setErrorMessage(_config.downloadFailedMessage)
            .setFailure(PdfDownloadFailure::certificate);
        break;
      case HttpErrorKind::aborted:
      case HttpErrorKind::other:
        logPdfDownloadError(text);
        errorReporter(error, "while refreshing " + _config.title + " PDF cache");
        changes.setErrorMessage(_config.downloadFailedMessage)
            .setFailure(PdfDownloadFailure::unknown);
        break;
    }
  } catch (const FileSystemException&) {
    logPdfDownloadError("save failed: " + text);
    changes.setErrorMessage(_config.title + " could not be saved locally. Please retry.")
        .setFailure(PdfDownloadFailure::storage);
  } catch (const std::filesystem::filesystem_error&) {
    logPdfDownloadError("save failed: " + text);
    changes.setErrorMessage(_config.title + " could not be saved locally. Please retry.")
        .setFailure(PdfDownloadFailure::storage);
  } catch (...) {
    logPdfDownloadError(text);
    errorReporter(error, "while refreshing " + _config.title + " PDF cache");
    changes.setErrorMessage(_config.downloadFailedMessage).setFailure(PdfDownloadFailure::unknown);
  }
  _publish(_snapshot.copyWith(changes));
}

}  // namespace vv
