#pragma once
// What the resources hub hands a PDF page besides the book: its visibility scope, the PDF
// navigation settings (page-number overlay), the theme (link colour), the services it reports
// through, the shell's message host and the image memory limits.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "app/controllers/pdf/pdf_image_cache_budget.h"
#include "app/controllers/settings/pdf_navigation_settings_controller.h"
#include "app/pages/embedded_pdf/pdf_page_services.h"
#include "app/pages/pdf_viewer_visibility_scope.h"

namespace vv {

class ThemeCssProvider;

// Shows a transient message for a while.
using PdfPageMessageHost =
    std::function<void(const std::string& text, std::chrono::milliseconds duration)>;

struct EmbeddedPdfViewPageContext {
  // None: the page counts as visible.
  PdfViewerVisibilityScope* visibility = nullptr;
  // Required by the page indicator (a programming error when missing).
  PdfNavigationSettingsController* navigationSettings = nullptr;
  // None: the light theme's colours.
  ThemeCssProvider* theme = nullptr;
  PdfPageServices services;
  // None: the page shows its own message label.
  PdfPageMessageHost messageHost;
  // None: the process-wide shared budget.
  PdfImageCacheBudget* sharedImageBudget = nullptr;
  int64_t imageCacheBytes = pdfViewerImageCacheBytes;
};

}  // namespace vv
