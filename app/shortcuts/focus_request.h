#pragma once
// A latched request, from an action handler to a view further down, to take the keyboard focus
// once it is built (typically a search field inside a tab). The producer switches to the right
// tab, then calls `request`; the consumer listens and, on notification, calls `consume` and
// focuses its field after the current frame when it answers true. Owned by the view state that
// creates it.

#include "base/change_notifier.h"

namespace vv {

class FocusRequest : public ChangeNotifier {
 public:
  void request() {
    pending_ = true;
    notifyListeners();
  }
  // Whether a request was pending; clears it.
  bool consume() {
    const bool pending = pending_;
    pending_ = false;
    return pending;
  }
  bool pending() const { return pending_; }

 private:
  bool pending_ = false;
};

}  // namespace vv
