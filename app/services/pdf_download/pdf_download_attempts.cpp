// PdfDownloadService: downloading with attempts, verification, and the commit.

#include <filesystem>

#include "app/platform/background.h"
#include "base/error_text.h"
#include "app/platform/http/future_coroutine.h"
#include "app/services/pdf_download/pdf_cache_files.h"
#include "app/services/pdf_download/pdf_download_body.h"
#include "app/services/pdf_download/pdf_download_exception.h"
#include "app/services/pdf_download/pdf_download_log.h"
#include "app/services/pdf_download/pdf_download_service.h"
#include "app/services/pdf_download/pdf_uri.h"

namespace vv {

namespace {
constexpr int kDownloadAttempts = 3;

// Waits for the end of `completion` without taking over its result: the returned future resolves
// even when `completion` failed, so clean-up can await it without a handler.
Future<Unit> settled(Future<Unit> completion) {
  Promise<Unit> promise;
  completion.whenDone([promise](const Future<Unit>&) { promise.resolve(Unit{}); });
  return promise.future();
}
}  // namespace

// Runs up to three attempts, one straight after another. Only a PdfDownloadException earns another
// try: a checksum mismatch is repeated, while an HttpException that _convertAttemptError leaves
// unconverted ends the loop. On success the book is in place but not yet committed; _commit does
// the rest.
Future<std::string> PdfDownloadService::_downloadAndCache(PdfDownloadManifest manifest) {
  std::optional<std::string> downloaded;
  // Keeps the latest failure, so that the caller sees it only after the sweep below has run.
  std::exception_ptr failure;
  for (int attempt = 1; attempt <= kDownloadAttempts && !downloaded; ++attempt) {
    bool retry = false;
    try {
      auto once = _downloadAndCacheOnce(manifest);
      downloaded = co_await once;
    } catch (const PdfDownloadException& e) {
      logPdfDownloadError("download attempt " + std::to_string(attempt) +
                          " failed: " + e.message());
      failure = std::current_exception();
      retry = true;
    } catch (...) {
      failure = std::current_exception();  // anything else ends the download at once
    }
    if (!downloaded && !retry) break;
  }
  // Whatever the outcome, no half-written book of an earlier run is kept any longer.
  auto cleaning = _removeStaleTemporaryFiles();
  co_await cleaning;
  if (!downloaded) std::rethrow_exception(failure);
  co_return *downloaded;
}

// One attempt: streams the PDF into a temporary file, verifies it, then puts down the pending
// manifest and renames the file over the book. Returns the book's path. A failure inside the
// request, verification or saving first waits for the exchange to end, then removes the temporary
// files and throws the converted error.
Future<std::string> PdfDownloadService::_downloadAndCacheOnce(PdfDownloadManifest manifest) {
  const std::string supportDirectory = _supportDirectory();
  auto ensuring = runInBackground(
      [supportDirectory] { return ensurePdfCacheDirectory(supportDirectory); }, _scheduler);
  const std::string cacheDirectory = co_await ensuring;
  const std::string target = (std::filesystem::path(cacheDirectory) / _config.pdfFileName).string();
  const std::string temporaryPath = temporaryFileFactory(cacheDirectory, _config.pdfFileName);
  const std::string pending = pendingSidecarPath(
      (std::filesystem::path(cacheDirectory) / _config.manifestFileName).string());

  // A posted progress update may run after the service is gone. The weak pointer is tested inside
  // the posted task, and the scheduler is captured separately so that the callback itself need not
  // touch the service.
  std::weak_ptr<int> alive = _alive;
  Scheduler* scheduler = &_scheduler;
  auto body = std::make_shared<PdfDownloadBody>(temporaryPath, manifest.size, downloadSinkFactory,
                                                [this, alive, scheduler](int64_t received) {
                                                  scheduler->post([this, alive, received] {
                                                    if (alive.lock()) _publishProgress(received);
                                                  });
                                                });

  std::shared_ptr<HttpExchange> exchange;
  // co_await is not allowed inside a catch handler, so the error is kept here and the asynchronous
  // clean-up follows the try block.
  std::exception_ptr error;
  try {
    const std::string address = pdfUriFor(_config.pdfUrl, manifest);
    HttpRequest request;
    request.url = address;
    request.inactivityTimeout = networkTimeout;
    request.lowSpeedLimit = HttpLowSpeedLimit{minimumBytesPerSecond, lowSpeedPeriod};
    // _sendRequest opens the exchange before its first suspension; keep it for the clean-up.
    auto sent = _sendRequest(_pdfRequestOpener, request, body,
                             std::make_exception_ptr(PdfDownloadException(
                                 _config.downloadFailedMessage, PdfDownloadFailure::server)));
    exchange = _activeRequest;
    co_await sent;
    logPdfDownloadEvent("Downloading " + _config.pdfFileName + " from " + address);
    // A retry starts again from nothing, so progress left by the previous attempt is taken back.
    // When it is already zero, nothing is published.
    if (_snapshot.downloadedBytes != 0) {
      _publish(_snapshot.copyWith(PdfDownloadSnapshotChanges().setDownloadedBytes(0)));
    }
    // The digest and the size are meaningful only once the whole body has arrived, so verification
    // waits for the completion and not just for the send.
    auto completion = exchange->completion();
    co_await completion;
    _verify(*body, manifest);
    _observe(CommitStep::verified);

    // The new manifest goes down first, under its pending name: whatever moment a crash picks,
    // the next start finds a PDF that matches either it or the committed manifest.
    logPdfDownloadEvent("Saving " + _config.pdfFileName + " into " + cacheDirectory);
    // Both steps share one worker task, which fixes their order: the rename starts only after the
    // manifest is written and flushed. If writing fails, the old book is still untouched.
    auto renaming = runInBackground(
        [this, temporaryPath, target, pending, manifest] {
          writeManifestSidecar(pending, manifest);
          _observe(CommitStep::pendingSidecarWritten);
          renameFile(temporaryPath, target);
          _observe(CommitStep::pdfReplaced);
        },
        _scheduler);
    co_await renaming;
    _activeRequest.reset();
  } catch (...) {
    error = std::current_exception();
  }
  if (!error) co_return target;

  // The local `exchange` still holds the request after this reset, so its end can be awaited.
  _activeRequest.reset();
  // The worker may still be finishing a declined or failed exchange; let it let go of the file.
  if (exchange) {
    // A failed exchange would throw again if awaited directly, and the deletions below would be
    // skipped.
    auto ended = settled(exchange->completion());
    co_await ended;
  }
  // Capturing `body` keeps it alive until the worker has closed it; the file is closed before it
  // is deleted.
  auto cleaning = runInBackground(
      [body, temporaryPath, pending] {
        body->closeQuietly();
        deleteFileQuietly(temporaryPath);
        deleteFileQuietly(pending);  // the cached book was not replaced
      },
      _scheduler);
  co_await cleaning;
  std::rethrow_exception(_convertAttemptError(error));
}

void PdfDownloadService::_publishProgress(int64_t receivedBytes) {
  _publish(_snapshot.copyWith(PdfDownloadSnapshotChanges().setDownloadedBytes(receivedBytes)));
}

// Checks the digest, length and opening bytes that the body reports. The order decides the
// message: if 900 of 1000 bytes arrived, the digest already differs, so the checksum failure is
// reported. The size message appears only when the digest matches but the manifest's size does
// not.
void PdfDownloadService::_verify(const PdfDownloadBody& body,
                                 const PdfDownloadManifest& manifest) const {
  const auto invalid = [&](const std::string& what, const std::string& message) {
    logPdfDownloadError("verification failed: " + what + " for " + _config.pdfFileName);
    return PdfDownloadException(message, PdfDownloadFailure::invalidFile);
  };
  if (body.sha256Hex() != manifest.sha256) {
    throw invalid("checksum mismatch", _config.checksumFailedMessage);
  }
  if (body.receivedBytes() != manifest.size) {
    throw invalid("size mismatch", _config.sizeMismatchMessage);
  }
  if (!hasPdfMagicHeader(body.firstBytes())) {
    throw invalid("invalid PDF header", _config.invalidPdfMessage);
  }
}

// Sorts an attempt's failure, and so decides whether it is retried. Timeouts, socket, protocol,
// TLS and file errors become a PdfDownloadException, which _downloadAndCache tries again; an
// existing one passes unchanged. Anything else is returned as it came and ends the download.
std::exception_ptr PdfDownloadService::_convertAttemptError(std::exception_ptr error) {
  const auto raise = [](const std::string& message, PdfDownloadFailure failure) {
    return std::make_exception_ptr(PdfDownloadException(message, failure));
  };
  try {
    std::rethrow_exception(error);
  } catch (const PdfDownloadException&) {
    return error;
  } catch (const HttpException& e) {
    switch (e.kind()) {
      case HttpErrorKind::timeout: {
        std::string what = "PDF request timed out.";
        // The phase changes only the logged text; the user reads the same timeout message in each
        // case.
        if (e.timeoutPhase() == HttpTimeoutPhase::inactivity)
          what = "PDF download stream timed out.";
        if (e.timeoutPhase() == HttpTimeoutPhase::lowSpeed) what = "PDF download stream too slow.";
        const auto renamed = httpTimeout(what, e.timeoutPhase());
        logPdfDownloadError("download timed out: " + std::string(renamed.what()));
        _abortActiveRequest();
        return raise(_config.title + " download timed out. Please retry.",
                     PdfDownloadFailure::noConnection);
      }
      case HttpErrorKind::socket:
      case HttpErrorKind::protocol:
        logRefusedRedirect(e);
        logPdfDownloadError("download failed: " + errorText(error));
        return raise(_config.downloadFailedMessage, PdfDownloadFailure::noConnection);
      case HttpErrorKind::tls:
        logPdfDownloadError("download failed: " + errorText(error));
        return raise(_config.downloadFailedMessage, PdfDownloadFailure::certificate);
      // Other kinds stay an HttpException, so they are not retried.
      default:
        return error;
    }
  } catch (const FileSystemException&) {
  } catch (const std::filesystem::filesystem_error&) {
  } catch (...) {
    return error;
  }
  // Only the two empty handlers above lead here. A full disk, for example, is logged with its own
  // text and reported as a storage failure.
  logPdfDownloadError("save failed: " + errorText(error));
  return raise(_config.title + " could not be saved locally. Please retry.",
               PdfDownloadFailure::storage);
}

// Stores the manifest under the book's preference key. Whatever the writer throws is replaced by
// one FileSystemException, so the original cause does not reach _commit.
Future<Unit> PdfDownloadService::_persistManifest(PdfDownloadManifest manifest) {
  std::exception_ptr error;
  try {
    auto writing = preferenceStringWriter(_config.manifestPreferenceKey, manifest.toJsonText());
    co_await writing;
  } catch (...) {
    error = std::current_exception();
  }
  if (error) throw FileSystemException("Could not persist PDF manifest.");
  co_return Unit{};
}

// Finishes what _downloadAndCacheOnce began, so the book must already be at `pdfPath` with its
// pending manifest beside it. The preference is stored first and the sidecar promoted last: until
// that rename the pending file remains, marking the commit as unfinished.
Future<Unit> PdfDownloadService::_commit(PdfDownloadManifest manifest, std::string pdfPath) {
  const std::string sidecar =
      (std::filesystem::path(pdfPath).parent_path() / _config.manifestFileName).string();
  std::exception_ptr error;
  try {
    auto persisting = _persistManifest(manifest);
    co_await persisting;
    _observe(CommitStep::preferenceStored);
    // The pending manifest, written before the PDF was replaced, becomes the sidecar in one step.
    auto promoting = runInBackground(
        [sidecar] { renameFile(pendingSidecarPath(sidecar), sidecar); }, _scheduler);
    co_await promoting;
    _observe(CommitStep::committed);
  } catch (...) {
    error = std::current_exception();
  }
  // The previous book was overwritten and cannot be brought back, so a failure in either step
  // drops the new one as well. The cause travels inside the exception.
  if (error) {
    auto discarding = _discardUncommittedCache(pdfPath);
    co_await discarding;
    throw ManifestPersistenceException("Could not persist " + _config.title + " PDF manifest.",
                                       error);
  }
  co_return Unit{};
}

Future<Unit> PdfDownloadService::_discardUncommittedCache(std::string pdfPath) {
  namespace fs = std::filesystem;
  // The paths are copied into locals so that the worker's task does not need the service.
  const std::string supportDirectory = _supportDirectory();
  const std::string manifestFileName = _config.manifestFileName;
  try {
    auto deleting = runInBackground(
        [pdfPath, supportDirectory, manifestFileName] {
          deleteFileQuietly(pdfPath);
          const fs::path besideFile = fs::path(pdfPath).parent_path() / manifestFileName;
          deleteFileQuietly(besideFile.string());
          deleteFileQuietly(pendingSidecarPath(besideFile.string()));
          const fs::path inCache = fs::path(supportDirectory) / "pdf" / manifestFileName;
          // Normalising makes "support/./pdf" and "support/pdf" compare equal. The second deletion
          // is needed only when the book lies outside the usual cache directory.
          if (inCache.lexically_normal() != besideFile.lexically_normal()) {
            deleteFileQuietly(inCache.string());
          }
        },
        _scheduler);
    co_await deleting;
    // The preference goes after the files; if the clean-up stops in between, it names a book that
    // is no longer there and so matches nothing.
    auto removing = _preferences.remove(_config.manifestPreferenceKey);
    co_await removing;
  } catch (...) {
    // Clean-up errors are swallowed: the cache is already invalid without its manifest.
  }
  co_return Unit{};
}

}  // namespace vv
