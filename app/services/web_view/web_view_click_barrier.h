#pragma once
// WebViewClickBarrier: while a transient overlay (the PDF navigation popover) is open, a click on
// a native web view must reach the application and close the overlay. On Linux there is no web
// view: raising the barrier changes nothing and its release does nothing.

#include <functional>
#include <memory>
#include <vector>

#include "app/services/web_view/web_view_native_channel.h"

namespace vv {

class WebViewClickBarrier {
 public:
  static constexpr const char* kChannelName = "velvarine/web_view_barrier";
  static WebViewClickBarrier& instance();

  explicit WebViewClickBarrier(std::unique_ptr<WebViewNativeChannel> channel =
                                   std::make_unique<WebViewNativeChannel>(kChannelName),
                               bool webViewsExist = canBuildEmbeddedWebViewController());

  // Runs `onBarrierClick` when the native side reports a click while raised; returns the release.
  std::function<void()> raise(std::function<void()> onBarrierClick);
  bool isRaised() const { return raised_; }
  // Called by the native side when a web view was clicked under the barrier.
  void handleBarrierClick();

 private:
  struct Entry {
    int id;
    std::function<void()> callback;
  };
  void update();

  std::unique_ptr<WebViewNativeChannel> channel_;
  bool webViewsExist_;
  std::vector<Entry> callbacks_;
  int nextId_ = 0;
  bool raised_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace vv
