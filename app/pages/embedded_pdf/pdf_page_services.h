#pragma once
// What the PDF page reports through and opens addresses with: the log, the error reporter and the
// URL launcher. Defaults write to the log service; tests substitute their own.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "plugins/api/url_launcher.h"

namespace vv {

// One log entry (the caller adds its prefix), with a stack trace when there is one. Never throws
// into the caller: a failure of logging is swallowed.
using PdfPageLogger =
    std::function<void(const std::string& message, std::optional<std::string> stackTrace)>;
// An error with its stack trace and what was being done ("while rendering PDF file /b.pdf").
using PdfPageErrorReporter = std::function<void(
    std::exception_ptr error, const std::string& stackTrace, const std::string& context)>;

inline constexpr const char* kEmbeddedPdfViewPageLogPrefix = "EmbeddedPdfViewPage: ";

struct PdfPageServices {
  // None: addresses cannot be opened on this device.
  std::shared_ptr<UrlLauncher> urlLauncher;
  PdfPageLogger log;
  PdfPageErrorReporter reportError;

  // Logs through `log` (the log service when unset), swallowing failures.
  void logLine(const std::string& message,
               std::optional<std::string> stackTrace = std::nullopt) const;
  // Reports through `reportError` (by default a log entry "EmbeddedPdfViewPage: error <context>:
  // <error>" with the stack trace), swallowing failures.
  void report(std::exception_ptr error, const std::string& stackTrace,
              const std::string& context) const;
};

}  // namespace vv
