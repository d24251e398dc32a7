#pragma once
// Test doubles for the PDF page: a document that holds nothing, and a recorder of the page's log
// lines, error reports and debug output.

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

class NoDocument : public PdfDocument {
 public:
  const std::string& path() const override { return path_; }
  int pageCount() const override { return 0; }
  const std::vector<Size>& pageSizes() const override { return sizes_; }
  PdfJobHandle renderRegion(const PdfRenderRequest&, PdfPriority, PdfRenderCallback) override {
    return {};
  }
  std::vector<PdfLink> links(int) override { return {}; }
  std::vector<PdfOutlineNode> outline() override { return {}; }
  PdfPageText pageText(int) override { return {}; }
  std::optional<PdfDestination> namedDestination(const std::string&) override { return {}; }
  PdfJobHandle loadLinks(int, PdfPriority,
                         std::function<void(PdfResult<std::vector<PdfLink>>)>) override {
    return {};
  }
  PdfJobHandle loadOutline(std::function<void(PdfResult<std::vector<PdfOutlineNode>>)>) override {
    return {};
  }
  PdfJobHandle loadPageText(int, PdfPriority, std::function<void(PdfResult<PdfPageText>)>) override {
    return {};
  }

 private:
  std::string path_ = "/none.pdf";
  std::vector<Size> sizes_;
};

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
