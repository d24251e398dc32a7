#pragma once
// What a book's download service works with besides its configuration: where the cache lives,
// how files and requests are made, where the committed manifest is stored, who hears of errors,
// and the network limits. Given once, at construction; an empty field means the program's own.

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "app/platform/http/http_client.h"
#include "app/platform/preferences_store.h"
#include "app/services/pdf_download/pdf_download_sink.h"
#include "base/future.h"
#include "base/scheduler.h"

namespace vv {

// The steps of replacing the cached book, in order. A test stops the process at each to check
// that every moment of a commit is safe to crash in.
enum class PdfCommitStep { verified, pendingSidecarWritten, pdfReplaced, preferenceStored, committed };

// All are called on the UI thread unless noted.
struct PdfDownloadCollaborators {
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
  // Sees each step of a commit as it is done (on a worker or the UI thread).
  std::function<void(PdfCommitStep step)> commitStepObserver;
  // Opens a downloaded book that matched its manifest, on a worker, before it may replace the
  // cached one; throws when it cannot be read without a password or has no page. A file with the
  // right hash can still be one the reader cannot show.
  std::function<void(const std::string& path)> bookOpenCheck;

  // The network limits: connecting, waiting for a response, a silent body, a whole manifest.
  std::chrono::milliseconds networkTimeout{15000};
  // A PDF body slower than this on average over `lowSpeedPeriod` fails its attempt like a silent
  // one: a trickle of a byte now and then would otherwise keep the download open for ever.
  int64_t minimumBytesPerSecond = 1024;
  std::chrono::milliseconds lowSpeedPeriod{60000};

  // These, with the program's own in every empty field: the system's application-support
  // directory, timestamped temporary names, file sinks, `preferences` for the manifest, a fresh
  // client on `scheduler`, the uncaught-error report, no commit observer, and an open with the PDF
  // engine (started when it is not yet).
  PdfDownloadCollaborators withDefaults(PreferencesStore& preferences, Scheduler& scheduler) const;
};

}  // namespace vv
