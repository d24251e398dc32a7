#pragma once
// Translation of GDK key events into the toolkit-free key model (logical key ids, modifier state,
// repeat flag).
//
// Letters and digits get the code point of their unshifted character (Shift+1 is still the key
// "1"), named keys the ids of LogicalKeys, and every other GDK key value the id
// LogicalKey::kToolkitPlane + keyval, which is stable across runs because GDK key values are.

#include <gdk/gdk.h>

#include "app/shortcuts/key_event.h"
#include "app/shortcuts/key_repeat_tracker.h"
#include "app/shortcuts/logical_key.h"

namespace vv {

// The logical key of `keyval`. With a keymap, `hardwareKeycode` and `group` find the unshifted
// character of a printable key; without one the key value is lower-cased instead.
LogicalKey logicalKeyFromGdk(guint keyval, guint16 hardwareKeycode = 0, gint group = 0,
                             GdkKeymap* keymap = nullptr);

// The modifier flags of a GDK event state (Super counts as meta).
KeyboardModifiers modifiersFromGdkState(guint state);

// A full key event; `tracker` turns a second press of a held key into a repeat.
KeyEvent keyEventFromGdk(const GdkEventKey& event, KeyRepeatTracker& tracker);

// Makes gdk key names the labels of keys in the toolkit plane (call once at start-up).
void installGdkKeyLabels();

}  // namespace vv
