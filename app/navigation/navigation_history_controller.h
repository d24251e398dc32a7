#pragma once
// The shell's browser-like history of navigation locations (see navigation_locations.h). Memory
// only; starts at Home (location 0). No limit on its length.

#include <vector>

#include "base/change_notifier.h"

namespace vv {

class NavigationHistoryController : public ChangeNotifier {
 public:
  const std::vector<int>& entries() const { return entries_; }
  int index() const { return index_; }
  int currentLocation() const { return entries_[index_]; }
  bool canGoBack() const { return index_ > 0; }
  bool canGoForward() const { return index_ < static_cast<int>(entries_.size()) - 1; }

  // Drops the forward entries and appends `location`; nothing when it is the current location.
  void navigateTo(int location);
  void goBack();
  void goForward();

 private:
  std::vector<int> entries_{0};
  int index_ = 0;
};

}  // namespace vv
