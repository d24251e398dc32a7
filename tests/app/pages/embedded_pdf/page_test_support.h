#pragma once
// A test double for the PDF page: a recorder of the page's log lines, error reports and debug
// output.

#include <algorithm>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/pages/embedded_pdf/pdf_page_services.h"
#include "app/services/log/debug_print.h"
#include "base/error_text.h"
#include "pdf/api/pdf_document.h"

namespace vv::test {

// Records what the page logs and reports, and the debug output while it lives.
class PageRecorder {
 public:
  struct Report {
    std::string error;
    std::string context;
    bool hasStackTrace;
  };

  PageRecorder() {
    setDebugPrint([this](const std::string& message, std::optional<int>) {
      std::lock_guard lock(mutex_);
      debugLines_.push_back(message);
    });
  }
  ~PageRecorder() { setDebugPrint({}); }

  PdfPageServices services() {
    PdfPageServices services;
    services.log = [this](const std::string& message, std::optional<std::string> trace) {
      logLines.push_back(message);
      logTraces.push_back(trace.has_value() && !trace->empty());
    };
    services.reportError = [this](std::exception_ptr error, const std::string& trace,
                                  const std::string& context) {
      reports.push_back({errorText(error), context, !trace.empty()});
    };
    return services;
  }

  bool printed(const std::string& line) {
    std::lock_guard lock(mutex_);
    return std::find(debugLines_.begin(), debugLines_.end(), line) != debugLines_.end();
  }
  bool printedContaining(const std::string& part) {
    std::lock_guard lock(mutex_);
    return std::any_of(debugLines_.begin(), debugLines_.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }

  std::vector<std::string> logLines;
  std::vector<bool> logTraces;
  std::vector<Report> reports;

 private:
  std::mutex mutex_;
  std::vector<std::string> debugLines_;
};

}  // namespace vv::test
