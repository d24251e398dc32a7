#pragma once
// What every settings controller does on a change: an unchanged value does nothing; a changed one
// is set, heard by the listeners at once (the views follow before the disk does), then written.

#include <utility>

#include "base/change_notifier.h"
#include "base/future.h"

namespace vv {

class SettingsController : public ChangeNotifier {
 protected:
  // Sets `field` to `value` and runs `write` when they differ; completes when the store has
  // written.
  template <class T, class Write>
  Future<Unit> setAndWrite(T& field, T value, Write write) {
    if (value == field) return readyUnit();
    field = std::move(value);
    notifyListeners();
    return write();
  }
};

}  // namespace vv
