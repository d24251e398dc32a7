#pragma once
// WebViewCover: hides the native web views while the application shows an overlay above them
// (the main menu drawer, the rail's menu, popup routes). On Linux there is no web view: a cover
// changes nothing and its release does nothing.

#include <functional>
#include <map>
#include <memory>

#include "app/services/web_view/web_view_native_channel.h"

namespace vv {

class WebViewCover {
 public:
  static constexpr const char* kChannelName = "velvarine/web_view_cover";
  static WebViewCover& instance();

  // Keeps a cover for every popup route while it is on the navigator.
  class PopupRouteObserver {
   public:
    explicit PopupRouteObserver(WebViewCover& cover) : cover_(cover) {}
    void didPush(const void* route);
    void didRemove(const void* route);
    size_t coveredRoutes() const { return releases_.size(); }

   private:
    WebViewCover& cover_;
    std::map<const void*, std::function<void()>> releases_;
  };

  explicit WebViewCover(std::unique_ptr<WebViewNativeChannel> channel =
                            std::make_unique<WebViewNativeChannel>(kChannelName),
                        bool webViewsExist = canBuildEmbeddedWebViewController());
  virtual ~WebViewCover() = default;

  // Begins a cover; the web views stay hidden until every returned callback has run. Running a
  // callback twice counts once.
  virtual std::function<void()> cover();
  int activeCovers() const { return *active_; }
  PopupRouteObserver& navigatorObserver() { return observer_; }

 private:
  std::unique_ptr<WebViewNativeChannel> channel_;
  bool webViewsExist_;
  std::shared_ptr<int> active_ = std::make_shared<int>(0);
  PopupRouteObserver observer_{*this};
};

}  // namespace vv
