#pragma once
// The zoom of an embedded web view: what the zoom buttons and the zoom popover drive. The web view
// zooms natively where the platform can (the platform zoom controller applies it and says what
// it applied); the zoom steps of the buttons are `steppedWebZoom`. Only platforms with an embedded
// browser create one; on Linux none exists. UI thread only.

#include <memory>
#include <optional>
#include <vector>

#include "app/navigation/zoom_target.h"
#include "app/services/web_view/platform_web_view_zoom_controller.h"
#include "app/services/web_view/web_view_controller.h"
#include "base/change_notifier.h"

namespace vv {

inline constexpr double kMinWebZoom = 1.0;
inline constexpr double kMaxWebZoom = 3.0;

// The zoom steps of the buttons, 100 % to 300 %.
const std::vector<double>& webZoomSteps();

// The first step above `zoom` (up) or the last below it (down), by more than half a percent;
// none when there is no such step.
std::optional<double> steppedWebZoom(bool up, double zoom);

// One step of `target`'s zoom up or down; nothing where it cannot zoom or has no further step.
void stepWebZoom(ZoomTarget& target, bool up);

class WebViewZoomTarget : public ZoomTarget {
 public:
  // `navigation` tells of the page's navigation (a new page resets the web view's zoom);
  // `supportsZoom` whether this web view can be zoomed at all.
  WebViewZoomTarget(std::shared_ptr<WebViewController> webView, ChangeNotifier& navigation,
                    bool supportsZoom,
                    PlatformWebViewZoomController& zoomController =
                        PlatformWebViewZoomController::instance());
  ~WebViewZoomTarget() override;
  WebViewZoomTarget(const WebViewZoomTarget&) = delete;
  WebViewZoomTarget& operator=(const WebViewZoomTarget&) = delete;

  bool isReady() const override { return supportsZoom_ && !disposed_; }
  double zoom() const override { return zoom_; }
  double minZoom() const override { return kMinWebZoom; }
  double maxZoom() const override { return kMaxWebZoom; }
  std::vector<ZoomFit> fits() const override { return {}; }
  // Clamped into [100 %, 300 %] and applied natively; the zoom changes to what the platform says
  // it applied. Nothing where the web view cannot zoom.
  Future<Unit> setZoom(double zoom) override;
  sigc::connection addListener(sigc::slot<void()> listener) override {
    return notifier_.addListener(std::move(listener));
  }

  // The zoom asked for and not yet confirmed by the platform, if any.
  std::optional<double> requestedZoom() const { return requested_; }

  void dispose();

 private:
  class Notifier : public ChangeNotifier {
   public:
    void notify() { notifyListeners(); }
  };

  void setNativeZoom(double zoom);
  void handleNavigationChanged();

  std::shared_ptr<WebViewController> webView_;
  PlatformWebViewZoomController& zoomController_;
  bool supportsZoom_;
  double zoom_ = 1.0;
  std::optional<double> requested_;
  Notifier notifier_;
  sigc::connection navigationConnection_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool disposed_ = false;
};

}  // namespace vv
