#pragma once
// When the typing panel shows a floating copy of a text field above an on-screen keyboard, and
// where the panel goes (GTK-free). Sizes are logical pixels; the screen is the window.

#include <optional>

#include "base/geometry.h"

namespace vv {

// What one check of a typing panel field sees.
struct TypingPanelCheck {
  bool fieldHasFocus = false;
  double keyboardHeight = 0;      // the bottom inset the keyboard takes; 0 without one
  double lastKeyboardHeight = 0;  // at the previous check
  std::optional<Rect> fieldRect;  // on screen; none before the field has a size
  double screenHeight = 0;
  bool panelShown = false;
};

enum class TypingPanelAction {
  none,  // leave the panel as it is
  show,  // show it, or move it to the field's current place
  hide,  // slide it out and give the focus back to the field
};

struct TypingPanelDecision {
  TypingPanelAction action = TypingPanelAction::none;
  // The keyboard went down: when hiding, the field must not ask for it again.
  bool keyboardShrank = false;
};

// Whether the keyboard hides the bottom edge of the focused field.
bool typingPanelFieldCovered(const TypingPanelCheck& check);

// Show while the focused field is covered; hide a shown panel when the field lost the focus or
// the keyboard stopped growing.
TypingPanelDecision decideTypingPanel(const TypingPanelCheck& check);

struct TypingPanelLayout {
  double width = 0;
  double left = 0;
  double bottom = 0;  // distance from the screen's bottom edge
  bool arrowsShown = false;
  double fieldWidth = 0;  // the copy of the field
};

inline constexpr double kTypingPanelArrowsWidth = 96;  // two 48-px arrow buttons
inline constexpr double kTypingPanelPadding = 16;      // 8 px each side
inline constexpr double kTypingPanelMargin = 8;

// The panel for a field `fieldWidth` wide: arrows only with several fields and room for them.
TypingPanelLayout typingPanelLayout(double fieldWidth, double screenWidth, double keyboardHeight,
                                    bool severalFields);

}  // namespace vv
