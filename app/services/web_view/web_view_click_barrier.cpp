/*
 * Keeps a list of click callbacks and tells the native side when that list stops or starts being
 * empty. Each raise returns a release that removes its own entry, and a reported click runs the
 * callbacks on the list.
 */
#include "app/services/web_view/web_view_click_barrier.h"

#include <algorithm>

namespace vv {

WebViewClickBarrier& WebViewClickBarrier::instance() {
  static auto* barrier = new WebViewClickBarrier();  // process-wide; never destroyed
  return *barrier;
}

WebViewClickBarrier::WebViewClickBarrier(std::unique_ptr<WebViewNativeChannel> channel,
                                         bool webViewsExist)
    : channel_(std::move(channel)), webViewsExist_(webViewsExist) {}

std::function<void()> WebViewClickBarrier::raise(std::function<void()> onBarrierClick) {
  if (!webViewsExist_) return [] {};
  const int id = nextId_++;
  callbacks_.push_back({id, std::move(onBarrierClick)});
  update();
  std::weak_ptr<int> alive = alive_;
  // The release may outlive the barrier, so it checks alive before touching this. A second run
  // finds no entry and changes nothing.
  return [this, id, alive] {
    if (!alive.lock()) return;
    std::erase_if(callbacks_, [id](const Entry& e) { return e.id == id; });
    update();
  };
}

void WebViewClickBarrier::update() {
  const bool wanted = !callbacks_.empty();
  // With two overlays open, only the first raise and the last release reach the native side.
  if (wanted == raised_) return;
  raised_ = wanted;
  channel_->invoke(raised_ ? "raise" : "lower");
}

void WebViewClickBarrier::handleBarrierClick() {
  auto pending = callbacks_;  // a callback may release its own entry
  for (auto& entry : pending) entry.callback();
}

}  // namespace vv
