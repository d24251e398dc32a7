/*
 * Drives a book download as a chain of futures. An attempt prepares the cache folder, streams the
 * response into its own temporary file, checks hash, size, header and opening, and hands the file
 * to the cache for placement. When it fails, it releases the connection, waits for the exchange to
 * end, deletes its files and only then classifies the error. That classification steers the retry:
 * a PdfDownloadException leads to another attempt while some remain, and other errors go straight
 * to the caller.
 */
#include "app/services/pdf_download/pdf_book_transfer.h"

#include <filesystem>
#include <optional>

#include "app/platform/background.h"
#include "app/services/pdf_download/pdf_cache_files.h"
#include "app/services/pdf_download/pdf_download_body.h"
#include "app/services/pdf_download/pdf_download_exception.h"
#include "app/services/pdf_download/pdf_download_log.h"
#include "app/services/pdf_download/pdf_uri.h"
#include "base/error_text.h"

namespace vv {

namespace {
// Completes when the exchange has ended, whatever the outcome.
Future<Unit> settled(const std::shared_ptr<HttpExchange>& exchange) {
  Promise<Unit> ended;
  // A failed exchange resolves the promise too, so clean-up chained on it runs after either
  // outcome.
  exchange->completion().whenDone([ended](const Future<Unit>&) { ended.resolve(Unit{}); });
  return ended.future();
}

// The message of a failure worth another attempt, or none.
std::optional<std::string> retryableMessage(std::exception_ptr error) {
  try {
    // Rethrowing is how the stored error's type is found. Network and file errors were already
    // wrapped by `convertAttemptError`, so whatever is still of another type here is not worth
    // repeating.
    std::rethrow_exception(error);
  } catch (const PdfDownloadException& e) {
    return e.message();
  } catch (...) {
    return std::nullopt;
  }
}
}  // namespace

PdfBookTransfer::PdfBookTransfer(const PdfDocumentConfig& config,
                                 const PdfDownloadCollaborators& collaborators,
                                 PdfDownloadConnection& connection, PdfCacheCommit& cache,
                                 Scheduler& scheduler, ProgressListener onProgress)
    : config_(config),
      collaborators_(collaborators),
      connection_(connection),
      cache_(cache),
      scheduler_(scheduler),
      onProgress_(std::move(onProgress)) {}

Future<std::string> PdfBookTransfer::download(const PdfDownloadManifest& manifest) {
  // Whatever the outcome, no half-written book of an earlier run is kept any longer.
  return attemptFrom(1, manifest)
      .chain(
          [this](const std::string& path) {
            return cache_.removeStaleTemporaryFiles().chain(
                [path](const Unit&) { return Future<std::string>::ready(path); });
          },
          [this](std::exception_ptr error) {
            // The clean-up resolves even when it fails, so the download's own error is what the
            // caller receives.
            return cache_.removeStaleTemporaryFiles().chain(
                [error](const Unit&) { return Future<std::string>::failed(error); });
          });
}

Future<std::string> PdfBookTransfer::attemptFrom(int number, PdfDownloadManifest manifest) {
  return attempt<std::string>([&] { return downloadOnce(manifest); })
      .chain([](const std::string& path) { return Future<std::string>::ready(path); },
             [this, number, manifest](std::exception_ptr error) {
               const auto message = retryableMessage(error);
               if (!message) return Future<std::string>::failed(error);
               logPdfDownloadError("download attempt " + std::to_string(number) +
                                   " failed: " + *message);
               // Tested after logging, so the last failure is recorded too. With three attempts,
               // failures of 1 and 2 start 2 and 3, and a failure of 3 is returned as it is.
               if (number == kAttempts) return Future<std::string>::failed(error);
               return attemptFrom(number + 1, manifest);
             });
}

Future<std::string> PdfBookTransfer::downloadOnce(PdfDownloadManifest manifest) {
  return cache_.ensureDirectory().chain([this, manifest](const std::string& cacheDirectory) {
    return downloadInto(cacheDirectory, manifest);
  });
}

Future<std::string> PdfBookTransfer::downloadInto(std::string cacheDirectory,
                                                   PdfDownloadManifest manifest) {
  const std::string target = cache_.pdfPathIn(cacheDirectory);
  const std::string temporaryPath =
      collaborators_.temporaryFileFactory(cacheDirectory, config_.pdfFileName);
  const std::string pending = cache_.pendingManifestPathIn(cacheDirectory);

  // Progress is reported on a worker, where the transfer may already be gone. The scheduler
  // pointer is therefore copied out, and `this` is used only inside the posted task, after the
  // weak pointer has shown that the transfer still exists.
  std::weak_ptr<int> alive = alive_;
  Scheduler* scheduler = &scheduler_;
  auto body = std::make_shared<PdfDownloadBody>(
      temporaryPath, manifest.size, collaborators_.downloadSinkFactory,
      [this, alive, scheduler](int64_t received) {
        scheduler->post([this, alive, received] {
          if (alive.lock()) onProgress_(received);
        });
      });

  // The exchange, once open, for the clean-up.
  auto opened = std::make_shared<std::shared_ptr<HttpExchange>>();
  // The holder stays null if the failure comes before the exchange is open; the clean-up then has
  // no exchange to wait for.
  auto placed = attempt<Unit>([&] {
    const std::string address = pdfUriFor(config_.pdfUrl, manifest);
    HttpRequest request;
    request.url = address;
    request.inactivityTimeout = collaborators_.networkTimeout;
    request.lowSpeedLimit =
        HttpLowSpeedLimit{collaborators_.minimumBytesPerSecond, collaborators_.lowSpeedPeriod};
    auto exchange = connection_.open(request, body);
    *opened = exchange;
    // Being a PdfDownloadException, this error passes `convertAttemptError` unchanged and allows a
    // retry.
    const auto badStatus = std::make_exception_ptr(
        PdfDownloadException(config_.downloadFailedMessage, PdfDownloadFailure::server));
    return connection_.whenOk(exchange, badStatus)
        .chain([this, exchange, address](const Unit&) {
          logPdfDownloadEvent("Downloading " + config_.pdfFileName + " from " + address);
          // Also takes the listener back to zero when an earlier attempt had already reported
          // bytes.
          onProgress_(0);
          return exchange->completion();
        })
        .chain([this, body, manifest, temporaryPath](const Unit&) {
          // Runs only after the exchange has completed, when hash and byte count cover the whole
          // body. These checks use values gathered while streaming, so a bad download is refused
          // before the file is opened.
          verify(*body, manifest);
          return checkOpens(body, temporaryPath);
        })
        .chain([this, manifest, temporaryPath, cacheDirectory](const Unit&) {
          collaborators_.commitStepObserver(PdfCommitStep::verified);
          return cache_.placeVerifiedCopy(temporaryPath, cacheDirectory, manifest);
        });
  });

  return placed.chain(
      [this, target](const Unit&) {
        connection_.release();
        return Future<std::string>::ready(target);
      },
      [this, opened, body, temporaryPath, pending](std::exception_ptr error) {
        // Done before the wait below, while the success path releases just before it returns the
        // path.
        connection_.release();
        // The worker may still be finishing a declined or failed exchange; let it let go of the
        // file.
        auto ended = *opened ? settled(*opened) : readyUnit();
        return ended
            .chain([this, body, temporaryPath, pending](const Unit&) {
              // Deleting files may block, so it runs on a worker. The body is closed before its
              // file is deleted.
              return runInBackground(
                  [body, temporaryPath, pending] {
                    body->closeQuietly();
                    deleteFileQuietly(temporaryPath);
                    deleteFileQuietly(pending);  // the cached book was not replaced
                  },
                  scheduler_);
            })
            .chain([this, error](const Unit&) {
              // Converting last means that a retry starts only after the clean-up of this attempt.
              return Future<std::string>::failed(convertAttemptError(error));
            });
      });
}

void PdfBookTransfer::verify(const PdfDownloadBody& body,
                              const PdfDownloadManifest& manifest) const {
  const auto invalid = [&](const std::string& what, const std::string& message) {
    logPdfDownloadError("verification failed: " + what + " for " + config_.pdfFileName);
    return PdfDownloadException(message, PdfDownloadFailure::invalidFile);
  };
  // The checksum goes first, so a cut-off body, say 900 of 1000 bytes, is reported as a checksum
  // mismatch. The size message appears only when the hash agrees but the manifest states another
  // size.
  if (body.sha256Hex() != manifest.sha256) {
    throw invalid("checksum mismatch", config_.checksumFailedMessage);
  }
  if (body.receivedBytes() != manifest.size) {
    throw invalid("size mismatch", config_.sizeMismatchMessage);
  }
  if (!hasPdfMagicHeader(body.firstBytes())) {
    throw invalid("invalid PDF header", config_.invalidPdfMessage);
  }
}

Future<Unit> PdfBookTransfer::checkOpens(std::shared_ptr<PdfDownloadBody> body,
                                         const std::string& temporaryPath) {
  // The body closed its file at the end of the exchange, so the engine reads it whole.
  auto check = collaborators_.bookOpenCheck;
  // Capturing the body keeps it alive until the check returns, and the copied check spares the
  // worker from reading the collaborators.
  return runInBackground([body, check, temporaryPath] { check(temporaryPath); }, scheduler_)
      .chain([](const Unit&) { return readyUnit(); },
             [this](std::exception_ptr error) -> Future<Unit> {
               logPdfDownloadError("verification failed: cannot be opened (" + errorText(error) +
                                   ") for " + config_.pdfFileName);
               // Whatever the check threw is only logged; the caller sees an invalid file, which
               // is retried like the failures from `verify`.
               return Future<Unit>::failed(std::make_exception_ptr(PdfDownloadException(
                   config_.invalidPdfMessage, PdfDownloadFailure::invalidFile)));
             });
}

std::exception_ptr PdfBookTransfer::convertAttemptError(std::exception_ptr error) {
  const auto raise = [](const std::string& message, PdfDownloadFailure failure) {
    return std::make_exception_ptr(PdfDownloadException(message, failure));
  };
  try {
    std::rethrow_exception(error);
  } catch (const PdfDownloadException&) {
    // Already classified, with its user message in place.
    return error;
  } catch (const HttpException& e) {
    switch (e.kind()) {
      case HttpErrorKind::timeout: {
        std::string what = "PDF request timed out.";
        if (e.timeoutPhase() == HttpTimeoutPhase::inactivity)
          what = "PDF download stream timed out.";
        if (e.timeoutPhase() == HttpTimeoutPhase::lowSpeed) what = "PDF download stream too slow.";
        // The renamed error serves the log alone, telling a silent stream from a slow one; the
        // user gets the same configured message for both.
        const auto renamed = httpTimeout(what, e.timeoutPhase());
        logPdfDownloadError("download timed out: " + std::string(renamed.what()));
        connection_.abort();
        return raise(config_.downloadTimedOutMessage, PdfDownloadFailure::noConnection);
      }
      case HttpErrorKind::socket:
      case HttpErrorKind::protocol:
        logRefusedRedirect(e);
        logPdfDownloadError("download failed: " + errorText(error));
        return raise(config_.downloadFailedMessage, PdfDownloadFailure::noConnection);
      case HttpErrorKind::tls:
        logPdfDownloadError("download failed: " + errorText(error));
        return raise(config_.downloadFailedMessage, PdfDownloadFailure::certificate);
      default:
        // Other kinds keep their type, so `attemptFrom` does not try them again.
        return error;
    }
  } catch (const FileSystemException&) {
  } catch (const std::filesystem::filesystem_error&) {
  } catch (...) {
    return error;
  }
  // Only the two empty file-error handlers above lead here. Wrapping their errors makes a storage
  // failure retryable.
  logPdfDownloadError("save failed: " + errorText(error));
  return raise(config_.saveFailedMessage, PdfDownloadFailure::storage);
}

}  // namespace vv
