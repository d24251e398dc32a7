/*
 * Counts the open covers and calls the native side on the first cover and the last release. The
 * popup observer keeps one release for each route from its push to its removal.
 */
#include "app/services/web_view/web_view_cover.h"

namespace vv {

WebViewCover& WebViewCover::instance() {
  static auto* cover = new WebViewCover();  // process-wide; never destroyed
  return *cover;
}

WebViewCover::WebViewCover(std::unique_ptr<WebViewNativeChannel> channel, bool webViewsExist)
    : channel_(std::move(channel)), webViewsExist_(webViewsExist) {}

std::function<void()> WebViewCover::cover() {
  if (!webViewsExist_) return [] {};
  if (++*active_ == 1) channel_->invoke("cover");
  auto released = std::make_shared<bool>(false);
  std::weak_ptr<int> alive = active_;
  // Copies of the callback share the flag, so a repeated run does not lower the count twice.
  return [this, released, alive] {
    auto active = alive.lock();
    if (!active || *released) return;
    *released = true;
    if (--*active == 0) channel_->invoke("uncover");
  };
}

void WebViewCover::PopupRouteObserver::didPush(const void* route) {
  // A route pushed twice keeps its first cover, so one removal ends it.
  if (releases_.count(route) == 0) releases_[route] = cover_.cover();
}

void WebViewCover::PopupRouteObserver::didRemove(const void* route) {
  auto it = releases_.find(route);
  if (it == releases_.end()) return;
  auto release = std::move(it->second);
  // Erased before the release runs, so a nested removal of the same route finds nothing.
  releases_.erase(it);
  release();
}

}  // namespace vv
