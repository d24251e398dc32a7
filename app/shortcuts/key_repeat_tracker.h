#pragma once
// Tells a key that auto-repeats from a fresh press, for toolkits whose key events carry no repeat
// flag (GDK 3): a press of a key that is already down is a repeat.

#include <cstdint>
#include <unordered_set>

#include "app/shortcuts/key_event.h"

namespace vv {

class KeyRepeatTracker {
 public:
  // `keycode` identifies the physical key (the hardware keycode).
  KeyEventType press(uint32_t keycode) {
    return pressed_.insert(keycode).second ? KeyEventType::down : KeyEventType::repeat;
  }
  KeyEventType release(uint32_t keycode) {
    pressed_.erase(keycode);
    return KeyEventType::up;
  }
  // Forgets every held key, for example when the window loses the keyboard focus and the releases
  // go elsewhere.
  void reset() { pressed_.clear(); }

 private:
  std::unordered_set<uint32_t> pressed_;
};

}  // namespace vv
