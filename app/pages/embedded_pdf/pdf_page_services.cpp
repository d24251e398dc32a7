/*
 * Routes log lines and errors to the functions set in the struct, or to the log service when they
 * are unset. An error without its own reporter is written as a line through logLine, so a
 * substituted log receives it too.
 */
#include "app/pages/embedded_pdf/pdf_page_services.h"

#include "app/services/log/app_log_service.h"
#include "base/error_text.h"

namespace vv {

void PdfPageServices::logLine(const std::string& message,
                              std::optional<std::string> stackTrace) const {
  try {
    if (log) {
      log(message, std::move(stackTrace));
    } else {
      AppLogService::instance().log(message, std::move(stackTrace));
    }
  } catch (...) {
  }
}

void PdfPageServices::report(std::exception_ptr error, const std::string& stackTrace,
                             const std::string& context) const {
  try {
    if (reportError) {
      reportError(error, stackTrace, context);
    } else {
      // Appended piece by piece: GCC 12 warns falsely about a chain of `+` on temporaries.
      std::string line = kEmbeddedPdfViewPageLogPrefix;
      line.append("error ").append(context).append(": ").append(errorText(error));
      // An empty trace is passed on as none, not as an empty string.
      logLine(line, stackTrace.empty() ? std::nullopt : std::optional<std::string>(stackTrace));
    }
  } catch (...) {
  }
}

}  // namespace vv
