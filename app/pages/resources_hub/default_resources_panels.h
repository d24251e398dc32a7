#pragma once
// The content views the program plugs into the resources hub where the root gives none: the
// download status icon and page of the two books, the PDF page of a cached book, the web fallback
// panel of the web entries and the support form.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "app/pages/resources_hub/resources_hub_page.h"

namespace vv {

class PdfNavigationSettingsController;
class SupportEmailService;
class ThemeCssProvider;
class UrlLauncher;

// What the default panels are built with, bound by the application root. Absent pieces leave
// their panels out (a plain titled panel), except the theme (light colours) and the support
// service (the process-wide one).
struct ResourcesPanelServices {
  // Required for PDF pages (the page-number overlay follows it).
  PdfNavigationSettingsController* pdfNavigationSettings = nullptr;
  ThemeCssProvider* theme = nullptr;
  std::shared_ptr<UrlLauncher> urlLauncher;
  SupportEmailService* supportEmail = nullptr;
  // Shows a transient message at the bottom of the window; none: the PDF page's own label.
  std::function<void(const std::string& text, std::chrono::milliseconds duration)> showMessage;
};

// `dependencies` with every absent builder that has a default filled in.
ResourcesHubPageDependencies withDefaultResourcesPanels(ResourcesHubPageDependencies dependencies,
                                                        ResourcesPanelServices services = {});

}  // namespace vv
