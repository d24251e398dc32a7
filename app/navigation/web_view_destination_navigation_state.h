#pragma once
// What an embedded web page reports to the shell about itself. Only platforms with an embedded
// browser produce these; on Linux none exists.

#include <functional>
#include <memory>

#include "base/future.h"

namespace vv {

class WebViewNavigationController;  // search and scrolling of the page
class WebViewController;            // the page's web view, source of the magnifier's pictures
class ZoomTarget;

struct WebViewDestinationNavigationState {
  int destinationIndex = 0;  // 100-105
  int generation = 0;        // of that destination when the page was built
  bool canGoBack = false;
  bool canGoForward = false;
  std::function<Future<Unit>()> goBack;
  std::function<Future<Unit>()> goForward;
  std::shared_ptr<WebViewNavigationController> navigationController;
  std::shared_ptr<ZoomTarget> zoomTarget;
  std::shared_ptr<WebViewController> magnifierSource;
};

}  // namespace vv
