/*
 * Carries a refresh from the remote manifest, through the comparison with the local copy, to a
 * download and its commit when the two differ. The chained steps report by passing changes to
 * publish, which replaces the snapshot and informs the listeners. copyManifest_ is kept beside the
 * snapshot and names the manifest the cached file matches. A failure in the chain ends in
 * _reportFailure, so a caller reads the outcome from the snapshot.
 */
#include "app/services/pdf_download/pdf_download_service.h"

#include <filesystem>

#include "app/services/pdf_download/pdf_download_exception.h"
#include "app/services/pdf_download/pdf_download_log.h"
#include "base/error_text.h"

namespace vv {

PdfDownloadService::PdfDownloadService(PreferencesStore& preferences,
                                       PdfDocumentConfig documentConfig, Scheduler& scheduler)
    : PdfDownloadService(preferences, std::move(documentConfig), scheduler, {}) {}

// Members are built in the order the header declares them. documentConfig is moved from first, so
// the parts must take config_ instead. The progress callback holds this, so the service has to
// stay at one address.
PdfDownloadService::PdfDownloadService(PreferencesStore& preferences,
                                       PdfDocumentConfig documentConfig, Scheduler& scheduler,
                                       PdfDownloadCollaborators collaborators)
    : config_(std::move(documentConfig)),
      collaborators_(collaborators.withDefaults(preferences, scheduler)),
      connection_(collaborators_.httpClientFactory, collaborators_.networkTimeout),
      cache_(config_, collaborators_, preferences, scheduler),
      manifestFetch_(config_, connection_, collaborators_.networkTimeout, scheduler),
      transfer_(config_, collaborators_, connection_, cache_, scheduler,
                [this](int64_t receivedBytes) { publishProgress(receivedBytes); }) {}

void PdfDownloadService::publish(const PdfDownloadSnapshotChanges& changes) {
  _snapshot = _snapshot.copyWith(changes);
  notifyListeners();
  // Progress comes through here too, but as an equal value. Without a cached PDF the manifest is
  // left out, so a leftover copyManifest_ does not look like a change.
  cachedCopy_.setValue({_snapshot.hasCachedPdf, _snapshot.cachedFilePath,
                        _snapshot.hasCachedPdf ? copyManifest_ : std::nullopt});
}

void PdfDownloadService::publishCopy(const PdfDownloadSnapshotChanges& changes,
                                      std::optional<PdfDownloadManifest> manifest) {
  // Set first, because publish reads it: a new book at the same path differs from the old one only
  // by its manifest.
  copyManifest_ = std::move(manifest);
  publish(changes);
}

void PdfDownloadService::publishProgress(int64_t receivedBytes) {
  // A new attempt starts counting from zero; an unchanged zero is not news.
  if (receivedBytes == 0 && _snapshot.downloadedBytes == 0) return;
  publish(PdfDownloadSnapshotChanges().setDownloadedBytes(receivedBytes));
}

Future<Unit> PdfDownloadService::initialize() {
  return attempt<Unit>([this] {
    // Leftovers go before the cache is read; a failed clean-up therefore skips the check and
    // leaves the snapshot as it was.
    return cache_.removeStaleTemporaryFiles()
        .chain([this](const Unit&) { return cache_.readLocalCopy(); })
        .chain([this](const PdfLocalCopy& local) {
          auto changes =
              PdfDownloadSnapshotChanges().setHasCachedPdf(local.hasCachedPdf).clearError();
          if (local.cachedFilePath) {
            changes.setCachedFilePath(*local.cachedFilePath);
          } else {
            // An absent field means keep, so a missing path must be cleared explicitly or the
            // previous one would remain.
            changes.clearPath();
          }
          publishCopy(changes, local.manifest);
          return readyUnit();
        });
  });
}

Future<Unit> PdfDownloadService::refreshInBackground() {
  if (_refreshInFlight) return *_refreshInFlight;
  auto refresh = _refresh();
  if (refresh.isDone()) return refresh;
  _refreshInFlight = refresh;
  // Runs on success and failure alike; otherwise later calls would keep getting this finished
  // operation.
  refresh.whenDone([this](const Future<Unit>&) { _refreshInFlight.reset(); });
  return refresh;
}

Future<Unit> PdfDownloadService::_refresh() {
  return attempt<Unit>([this] {
    publish(PdfDownloadSnapshotChanges().setIsCheckingForUpdates(true).clearError());
    auto updated = attempt<PdfDownloadManifest>([this] { return manifestFetch_.fetch(); })
                       .chain([this](const PdfDownloadManifest& remote) {
                         // The cache is read after the network answer, so the comparison uses its
                         // present state.
                         return cache_.readLocalCopy().chain(
                             [this, remote](const PdfLocalCopy& local) {
                               return bringUpToDate(remote, local);
                             });
                       });
    // Errors of the fetch, the cache check, the download and the commit all arrive here and become
    // a successful result.
    return updated.chain([](const Unit&) { return readyUnit(); },
                         [this](std::exception_ptr error) {
                           _reportFailure(error);
                           return readyUnit();
                         });
  });
}

Future<Unit> PdfDownloadService::bringUpToDate(const PdfDownloadManifest& remote,
                                                const PdfLocalCopy& local) {
  // A copy without a manifest compares unequal and is downloaded again. The path is dereferenced
  // below on the rule that a valid copy comes with one.
  if (local.hasCachedPdf && local.manifest == remote) {
    publishCopy(PdfDownloadSnapshotChanges()
                     .setHasCachedPdf(true)
                     .setCachedFilePath(*local.cachedFilePath)
                     .setIsCheckingForUpdates(false)
                     .setIsDownloading(false)
                     .clearError(),
                 local.manifest);
    return readyUnit();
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
  // Published with the old manifest, which the file still matches. isCheckingForUpdates is not
  // touched, so both flags are true until the attempt ends.
  publishCopy(downloadState, local.manifest);

  return transfer_.download(remote).chain([this, remote](const std::string& pdfPath) {
    // remote becomes the copy's manifest only after the commit succeeded; a failed transfer or
    // commit skips this publish.
    return cache_.commit(remote, pdfPath).chain([this, remote, pdfPath](const Unit&) {
      publishCopy(PdfDownloadSnapshotChanges()
                       .setHasCachedPdf(true)
                       .setCachedFilePath(std::filesystem::absolute(pdfPath).string())
                       .setIsCheckingForUpdates(false)
                       .setIsDownloading(false)
                       .clearError()
                       .resetProgress(),
                   remote);
      return readyUnit();
    });
  });
}

void PdfDownloadService::_reportFailure(std::exception_ptr error) {
  // Shared by every branch, so the busy flags fall whatever went wrong. The cached copy is not
  // mentioned, which keeps an older one readable unless a branch says otherwise.
  auto changes = PdfDownloadSnapshotChanges()
                     .setIsCheckingForUpdates(false)
                     .setIsDownloading(false)
                     .resetProgress();
  const std::string text = errorText(error);
  const std::string context = "while refreshing " + config_.title + " PDF cache";
  try {
    std::rethrow_exception(error);
  } catch (const ManifestPersistenceException& e) {
    // The new book and its manifests are gone, and the old book with them.
    logPdfDownloadError(e.message() + " " + errorText(e.cause()));
    changes.setErrorMessage(e.message()).setFailure(PdfDownloadFailure::storage);
    changes.setHasCachedPdf(false).clearPath();
    publishCopy(changes, std::nullopt);
    // publishCopy has already told the listeners; the publish at the end would notify them a
    // second time.
    return;
  } catch (const PdfDownloadException& e) {
    logPdfDownloadError(e.message());
    changes.setErrorMessage(e.message()).setFailure(e.failure());
  } catch (const HttpException& e) {
    switch (e.kind()) {
      case HttpErrorKind::timeout:
        logPdfDownloadError("request timed out: " + text);
        connection_.abort();
        changes.setErrorMessage(config_.requestTimedOutMessage)
            .setFailure(PdfDownloadFailure::noConnection);
        break;
      case HttpErrorKind::socket:
      case HttpErrorKind::protocol:
        logRefusedRedirect(e);
        logPdfDownloadError("connection failed: " + text);
        changes.setErrorMessage(config_.downloadFailedMessage)
            .setFailure(PdfDownloadFailure::noConnection);
        break;
      case HttpErrorKind::tls:
        logPdfDownloadError("secure connection failed: " + text);
        changes.setErrorMessage(config_.downloadFailedMessage)
            .setFailure(PdfDownloadFailure::certificate);
        break;
      case HttpErrorKind::aborted:
      case HttpErrorKind::other:
        logPdfDownloadError(text);
        // Unexpected errors also go to the reporter; time-outs, lost connections, certificate and
        // storage errors are logged without it.
        collaborators_.errorReporter(error, context);
        changes.setErrorMessage(config_.downloadFailedMessage)
            .setFailure(PdfDownloadFailure::unknown);
        break;
    }
  } catch (const FileSystemException&) {
    logPdfDownloadError("save failed: " + text);
    changes.setErrorMessage(config_.saveFailedMessage).setFailure(PdfDownloadFailure::storage);
  } catch (const std::filesystem::filesystem_error&) {
    // std::filesystem::absolute in bringUpToDate can throw this type, which is treated like
    // FileSystemException.
    logPdfDownloadError("save failed: " + text);
    changes.setErrorMessage(config_.saveFailedMessage).setFailure(PdfDownloadFailure::storage);
  } catch (...) {
    logPdfDownloadError(text);
    collaborators_.errorReporter(error, context);
    changes.setErrorMessage(config_.downloadFailedMessage).setFailure(PdfDownloadFailure::unknown);
  }
  publish(changes);
}

}  // namespace vv
