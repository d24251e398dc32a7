#pragma once
// Which key combinations belong to a focused text field rather than to the application's actions.

#include "app/shortcuts/app_shortcut.h"

namespace vv {

// True for the text editing keys (arrows, Home, End, Page Up/Down, Backspace, Delete) whatever the
// modifiers; for plain typing (no Ctrl, Alt or Super, with or without Shift); for Ctrl+Alt
// combinations (AltGr typing); and for Ctrl with A, C, V, X, Y or Z without Alt (clipboard, undo).
bool isReservedForText(const AppShortcut& shortcut);

}  // namespace vv
