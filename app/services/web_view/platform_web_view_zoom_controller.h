#pragma once
// PlatformWebViewZoomController and PlatformWebViewSnapshotter: native zoom and pictures of a web
// view. On Linux there is no web view and both always answer none.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/services/web_view/web_view_controller.h"
#include "app/services/web_view/web_view_native_channel.h"
#include "base/future.h"

namespace vv {

class PlatformWebViewZoomController {
 public:
  static PlatformWebViewZoomController& instance();
  explicit PlatformWebViewZoomController(
      std::unique_ptr<WebViewNativeChannel> channel =
          std::make_unique<WebViewNativeChannel>("velvarine/web_view_zoom"));

  // The zoom actually applied, or none (always none on Linux). Never fails.
  Future<std::optional<double>> setZoom(WebViewController& webView, double targetZoom,
                                        double currentZoom);

 private:
  std::unique_ptr<WebViewNativeChannel> channel_;
};

class PlatformWebViewSnapshotter {
 public:
  static PlatformWebViewSnapshotter& instance();
  explicit PlatformWebViewSnapshotter(
      std::unique_ptr<WebViewNativeChannel> channel =
          std::make_unique<WebViewNativeChannel>("velvarine/web_view_snapshot"));

  // Encoded image bytes of the web view as shown, or none (always none on Linux). Never fails.
  Future<std::optional<std::vector<uint8_t>>> snapshot(WebViewController& webView);

 private:
  std::unique_ptr<WebViewNativeChannel> channel_;
};

}  // namespace vv
