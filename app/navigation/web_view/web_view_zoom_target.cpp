/*
 * Keeps the zoom of an embedded web view and moves it along a fixed series of steps. A request is
 * clamped, remembered as pending and handed to the platform; the stored zoom changes only when the
 * platform reports what it applied. Listeners hear of that change and of navigation changes.
 */
#include "app/navigation/web_view/web_view_zoom_target.h"

#include <algorithm>

namespace vv {

const std::vector<double>& webZoomSteps() {
  static const std::vector<double> steps = {1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
  return steps;
}

// The 0.005 margin absorbs small deviations in the reported zoom: 1.099 counts as 1.1, so up gives
// 1.25 and down gives 1.0. From 1.3 the steps are 1.5 and 1.25.
std::optional<double> steppedWebZoom(bool up, double zoom) {
  const auto& steps = webZoomSteps();
  if (up) {
    for (double step : steps) {
      if (step > zoom + 0.005) return step;
    }
    return std::nullopt;
  }
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    if (*it < zoom - 0.005) return *it;
  }
  return std::nullopt;
}

void stepWebZoom(ZoomTarget& target, bool up) {
  if (!target.isReady()) return;
  if (const auto step = steppedWebZoom(up, target.zoom())) target.setZoom(*step);
}

WebViewZoomTarget::WebViewZoomTarget(std::shared_ptr<WebViewController> webView,
                                     ChangeNotifier& navigation, bool supportsZoom,
                                     PlatformWebViewZoomController& zoomController)
    : webView_(std::move(webView)), zoomController_(zoomController), supportsZoom_(supportsZoom) {
  navigationConnection_ = navigation.addListener([this] { handleNavigationChanged(); });
}

WebViewZoomTarget::~WebViewZoomTarget() { dispose(); }

Future<Unit> WebViewZoomTarget::setZoom(double zoom) {
  if (!supportsZoom_ || disposed_ || !webView_) return Future<Unit>::ready(Unit{});
  const double target = std::clamp(zoom, kMinWebZoom, kMaxWebZoom);
  requested_ = target;
  return zoomController_.setZoom(*webView_, target, zoom_)
      .chain([this, alive = std::weak_ptr<bool>(alive_)](const std::optional<double>& applied) {
        auto live = alive.lock();
        if (live && *live && applied) {
          // Cleared first, so that listeners called by setNativeZoom() no longer see a pending
          // request.
          requested_.reset();
          setNativeZoom(*applied);
        }
        return Future<Unit>::ready(Unit{});
      });
}

void WebViewZoomTarget::setNativeZoom(double zoom) {
  if (disposed_ || zoom == zoom_) return;
  zoom_ = zoom;
  notifier_.notify();
}

void WebViewZoomTarget::handleNavigationChanged() {
  // Once the web view reports a zoom of its own, a request still on its way is out of date.
  if (requested_ && zoom_ != 1.0) requested_.reset();
  if (!disposed_) notifier_.notify();
}

// Repeated calls do nothing, so the destructor may follow an explicit dispose().
void WebViewZoomTarget::dispose() {
  if (disposed_) return;
  disposed_ = true;
  *alive_ = false;
  requested_.reset();
  navigationConnection_.disconnect();
  notifier_.signalChanged().clear();
}

}  // namespace vv
