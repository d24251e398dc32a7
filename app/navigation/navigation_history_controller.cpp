/*
 * Keeps visited locations in a list with a cursor on the current one; a move that changes
 * something notifies listeners once the state is complete, and a refused move stays silent.
 */
#include "app/navigation/navigation_history_controller.h"

namespace vv {

void NavigationHistoryController::navigateTo(int location) {
  if (location == currentLocation()) return;
  // With entries 0, 3, 5 and index 1, going to 7 leaves 0, 3, 7.
  entries_.resize(index_ + 1);
  entries_.push_back(location);
  index_ = static_cast<int>(entries_.size()) - 1;
  notifyListeners();
}

void NavigationHistoryController::goBack() {
  if (!canGoBack()) return;
  --index_;
  notifyListeners();
}

void NavigationHistoryController::goForward() {
  if (!canGoForward()) return;
  ++index_;
  notifyListeners();
}

}  // namespace vv
