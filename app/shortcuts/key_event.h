#pragma once
// A hardware key event as the shortcut model sees it, free of any toolkit type. The view layer
// translates the toolkit's events (see gtk/gdk_key_ids.h) into this form.

#include "app/shortcuts/logical_key.h"

namespace vv {

enum class KeyEventType {
  down,    // the key went down
  repeat,  // the held key auto-repeats
  up,      // the key was released
};

// The keyboard's current modifier state; either side of a modifier counts.
struct KeyboardModifiers {
  bool meta = false;
  bool control = false;
  bool alt = false;
  bool shift = false;

  bool operator==(const KeyboardModifiers&) const = default;
};

struct KeyEvent {
  KeyEventType type = KeyEventType::down;
  LogicalKey key{0};
  KeyboardModifiers modifiers;
};

}  // namespace vv
