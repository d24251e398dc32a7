/*
 * Pure calculations for the panel: one compares the field's place and two successive keyboard
 * heights to pick an action, the other computes the geometry. No state is kept here, so the caller
 * passes in the previous height.
 */
#include "app/widgets/typing_panel/typing_panel_rules.h"

#include <algorithm>

namespace vv {

bool typingPanelFieldCovered(const TypingPanelCheck& check) {
  return check.fieldHasFocus && check.keyboardHeight > 0 && check.fieldRect &&
         check.fieldRect->bottom() > check.screenHeight - check.keyboardHeight;
}

TypingPanelDecision decideTypingPanel(const TypingPanelCheck& check) {
  TypingPanelDecision decision;
  decision.keyboardShrank = check.keyboardHeight < check.lastKeyboardHeight;
  const bool keyboardGrew = check.keyboardHeight > check.lastKeyboardHeight;
  // Covered is tested first, so a steady keyboard does not hide a panel that is still needed.
  if (typingPanelFieldCovered(check)) {
    decision.action = TypingPanelAction::show;
  } else if (check.panelShown && (!check.fieldHasFocus || !keyboardGrew)) {
    decision.action = TypingPanelAction::hide;
  }
  return decision;
}

TypingPanelLayout typingPanelLayout(double fieldWidth, double screenWidth, double keyboardHeight,
                                    bool severalFields) {
  TypingPanelLayout layout;
  const double available = screenWidth - 2 * kTypingPanelMargin;
  // A 300 px field on a 400 px screen has 384 available but needs 412 with arrows, so they go:
  // width 316, left 42.
  layout.arrowsShown =
      severalFields && fieldWidth + kTypingPanelArrowsWidth + kTypingPanelPadding <= available;
  const double arrows = layout.arrowsShown ? kTypingPanelArrowsWidth : 0;
  layout.width = std::min(fieldWidth + arrows + kTypingPanelPadding, available);
  layout.left = std::max(kTypingPanelMargin, (screenWidth - layout.width) / 2);
  layout.bottom = keyboardHeight + kTypingPanelMargin;
  layout.fieldWidth = std::max(0.0, layout.width - arrows - kTypingPanelPadding);
  return layout;
}

}  // namespace vv
