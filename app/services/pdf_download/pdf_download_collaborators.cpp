/*
 * Fills the gaps in a set of collaborators. It copies the set, gives each empty function field a
 * default and returns the copy, so the original stays as it was and a field the caller has set is
 * kept. The defaults for storing preferences and making clients capture references to the
 * arguments, so these must outlive every use of the result.
 */
#include "app/services/pdf_download/pdf_download_collaborators.h"

#include <stdexcept>

#include "app/platform/directories.h"
#include "app/platform/uncaught_errors.h"
#include "app/services/pdf_download/pdf_cache_files.h"
#include "base/error_text.h"
#include "pdf/api/pdf_engine.h"

namespace vv {

namespace {
// An unexpected error with what the service was doing when it happened.
class ErrorWithContext : public std::runtime_error {
 public:
  // Text "disk full" with context "while saving" reads "Exception caught while saving: disk full".
  ErrorWithContext(const std::string& text, const std::string& context)
      : std::runtime_error("Exception caught " + context + ": " + text) {}
};

// The check the program makes: the book opens in the engine the reader uses.
void openWithPdfEngine(const std::string& path) {
  PdfEngine::initialize();  // once per process; later calls do nothing
  const auto document = PdfEngine::open(path);
  // The check answers only by throwing, so a document that opens but is empty has to raise an
  // error here.
  if (document->pageCount() < 1) {
    throw PdfOpenError(PdfOpenFailure::damaged, path, "The document has no pages");
  }
}
}  // namespace

PdfDownloadCollaborators PdfDownloadCollaborators::withDefaults(PreferencesStore& preferences,
                                                                Scheduler& scheduler) const {
  PdfDownloadCollaborators filled = *this;
  if (!filled.applicationSupportDirectoryProvider) {
    filled.applicationSupportDirectoryProvider = [] {
      return DirectoryProvider::system().applicationSupportDirectory();
    };
  }
  if (!filled.temporaryFileFactory) filled.temporaryFileFactory = temporaryDownloadPath;
  if (!filled.downloadSinkFactory) {
    filled.downloadSinkFactory = [](const std::string& path) -> std::unique_ptr<PdfDownloadSink> {
      return std::make_unique<FilePdfDownloadSink>(path);
    };
  }
  if (!filled.preferenceStringWriter) {
    filled.preferenceStringWriter = [&preferences](const std::string& key,
                                                   const std::string& value) {
      return preferences.setString(key, value);
    };
  }
  if (!filled.httpClientFactory) {
    filled.httpClientFactory = [&scheduler] {
      return std::make_unique<HttpClient>(HttpClientOptions{}, scheduler);
    };
  }
  if (!filled.errorReporter) {
    filled.errorReporter = [](std::exception_ptr error, const std::string& context) {
      // The error is reduced to its text and wrapped, so the report gains the context but loses
      // the original exception type.
      reportUncaughtError(std::make_exception_ptr(ErrorWithContext(errorText(error), context)));
    };
  }
  // A function that does nothing spares callers a test, since calling an empty std::function
  // throws std::bad_function_call.
  if (!filled.commitStepObserver) filled.commitStepObserver = [](PdfCommitStep) {};
  if (!filled.bookOpenCheck) filled.bookOpenCheck = openWithPdfEngine;
  return filled;
}

}  // namespace vv
