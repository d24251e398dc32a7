#pragma once
// What the shell feeds the resources page (root destination 8): the page is built once with the
// first inputs; afterwards the shell hands every change of them to the page through
// ResourcesHubPageView::setInputs.

#include <functional>
#include <map>
#include <optional>

#include "app/navigation/web_view_destination_navigation_state.h"

namespace Gtk {
class Widget;
}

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
  // The area the magnifying glass may cover (the content beside the menu), or null.
  virtual Gtk::Widget* magnifyingGlassArea() { return nullptr; }
};

}  // namespace vv
