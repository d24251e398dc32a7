#pragma once
// Numbers the visits of each web destination (100-105): leaving one raises its generation, so
// late reports of a page built for an earlier visit can be recognised and ignored.

#include <sigc++/sigc++.h>

#include <functional>
#include <map>
#include <optional>

#include "app/navigation/navigation_history_controller.h"

namespace vv {

class WebViewNavigationGenerationTracker {
 public:
  // `initialLocation` is the current location at construction.
  explicit WebViewNavigationGenerationTracker(int initialLocation);
  ~WebViewNavigationGenerationTracker() { detach(); }
  WebViewNavigationGenerationTracker(const WebViewNavigationGenerationTracker&) = delete;
  WebViewNavigationGenerationTracker& operator=(const WebViewNavigationGenerationTracker&) = delete;

  static bool isWebViewDestinationIndex(int value);

  // Follows `controller` (which must outlive the attachment); `onLeft` gets each web destination
  // the user leaves.
  void attach(NavigationHistoryController& controller, std::function<void(int)> onLeft);
  void detach();

  // The web destination left by moving to `location`, or none.
  std::optional<int> handleActiveDestinationChanged(int location);
  // The same for the effective web destination the shell shows (also inside the resources hub).
  std::optional<int> handleEffectiveActiveDestinationChanged(std::optional<int> destination);

  int generationFor(int destination) const;
  const std::map<int, int>& generations() const { return generations_; }

 private:
  std::map<int, int> generations_;
  int lastLocation_;
  std::optional<int> lastEffectiveDestination_;
  NavigationHistoryController* controller_ = nullptr;
  std::function<void(int)> onLeft_;
  sigc::connection connection_;
};

}  // namespace vv
