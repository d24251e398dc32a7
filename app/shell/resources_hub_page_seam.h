#pragma once
// How the shell builds and feeds its resources page (root destination 8). The builder makes the
// page once with the first inputs; afterwards the shell hands every change of the inputs to the
// page through ResourcesHubPageView::setInputs, when the page implements it.

#include <gtkmm/widget.h>

#include <functional>
#include <map>
#include <optional>

#include "app/navigation/web_view_destination_navigation_state.h"

namespace vv {

class PdfDownloadService;

struct ResourcesHubPageInputs {
  int initialSubDestinationIndex = 0;
  // The resources entry of the current location, else the remembered one.
  int selectedSubDestinationIndex = 0;
  std::function<void(int)> onSubDestinationChanged;
  // The web destination of the effective entry while Resources is current and it is web-backed.
  std::optional<int> activeWebViewDestinationIndex;
  std::map<int, int> webViewPageGenerations;
  std::function<void(const WebViewDestinationNavigationState&)> onWebViewNavigationStateChanged;
  std::function<void(int location)> onReturnToWebViewDestination;
  PdfDownloadService* handbookPdfDownloadService = nullptr;
  PdfDownloadService* userManualPdfDownloadService = nullptr;
};

class ResourcesHubPageView {
 public:
  virtual ~ResourcesHubPageView() = default;
  virtual void setInputs(const ResourcesHubPageInputs& inputs) = 0;
};

// Returns a new managed page.
using ResourcesHubPageBuilder = std::function<Gtk::Widget*(const ResourcesHubPageInputs& inputs)>;

// `_defaultResourcesHubPageBuilder`: the resources page the program uses.
Gtk::Widget* defaultResourcesHubPageBuilder(const ResourcesHubPageInputs& inputs);

}  // namespace vv
