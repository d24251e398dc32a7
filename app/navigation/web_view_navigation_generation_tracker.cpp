/*
 * Counts how often each web destination has been left, so that a page can be matched to the visit
 * it was built for. Once attached, each change in the navigation history raises the count of the
 * web destination just left and passes it to the callback. The effective destination is followed
 * separately, with its own last value, but raises the same counters.
 */
#include "app/navigation/web_view_navigation_generation_tracker.h"

#include "app/navigation/navigation_locations.h"

namespace vv {

WebViewNavigationGenerationTracker::WebViewNavigationGenerationTracker(int initialLocation)
    : lastLocation_(initialLocation) {
  for (int index = kFirstWebViewDestinationIndex; index <= kLastWebViewDestinationIndex; ++index) {
    generations_[index] = 0;
  }
  if (isWebViewDestinationIndex(initialLocation)) lastEffectiveDestination_ = initialLocation;
}

bool WebViewNavigationGenerationTracker::isWebViewDestinationIndex(int value) {
  return value >= kFirstWebViewDestinationIndex && value <= kLastWebViewDestinationIndex;
}

void WebViewNavigationGenerationTracker::attach(NavigationHistoryController& controller,
                                                std::function<void(int)> onLeft) {
  // Drops an earlier attachment first, so that its listener cannot keep firing.
  detach();
  controller_ = &controller;
  onLeft_ = std::move(onLeft);
  // Starts from the controller's present location, so moves made before attaching are not counted.
  lastLocation_ = controller.currentLocation();
  connection_ = controller.addListener([this] {
    auto left = handleActiveDestinationChanged(controller_->currentLocation());
    if (left && onLeft_) onLeft_(*left);
  });
}

void WebViewNavigationGenerationTracker::detach() {
  connection_.disconnect();
  controller_ = nullptr;
  onLeft_ = nullptr;
}

std::optional<int> WebViewNavigationGenerationTracker::handleActiveDestinationChanged(
    int location) {
  std::optional<int> left;
  // Moving from 101 to 103 raises the count of 101 and returns 101; staying on 101 changes
  // nothing.
  if (location != lastLocation_ && isWebViewDestinationIndex(lastLocation_)) {
    ++generations_[lastLocation_];
    left = lastLocation_;
  }
  lastLocation_ = location;
  return left;
}

// None counts as leaving too: going from 102 to none returns 102.
std::optional<int> WebViewNavigationGenerationTracker::handleEffectiveActiveDestinationChanged(
    std::optional<int> destination) {
  std::optional<int> left;
  if (destination != lastEffectiveDestination_ && lastEffectiveDestination_ &&
      isWebViewDestinationIndex(*lastEffectiveDestination_)) {
    ++generations_[*lastEffectiveDestination_];
    left = lastEffectiveDestination_;
  }
  lastEffectiveDestination_ = destination;
  return left;
}

int WebViewNavigationGenerationTracker::generationFor(int destination) const {
  auto it = generations_.find(destination);
  return it == generations_.end() ? 0 : it->second;
}

}  // namespace vv
