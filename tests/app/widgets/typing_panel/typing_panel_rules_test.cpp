// When the typing panel shows and hides, and where it goes.

#include "app/widgets/typing_panel/typing_panel_rules.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

// A field 40 high whose bottom edge is at y = 600, on a screen 800 high.
TypingPanelCheck focusedField(double keyboard, double lastKeyboard = 0, bool shown = false) {
  TypingPanelCheck check;
  check.fieldHasFocus = true;
  check.keyboardHeight = keyboard;
  check.lastKeyboardHeight = lastKeyboard;
  check.fieldRect = Rect{100, 560, 300, 40};
  check.screenHeight = 800;
  check.panelShown = shown;
  return check;
}

TEST(TypingPanelRulesTest, ShowsOnlyWhileTheKeyboardCoversTheFocusedField) {
  struct Case {
    const char* what;
    TypingPanelCheck check;
    TypingPanelAction action;
  };
  TypingPanelCheck unfocused = focusedField(300);
  unfocused.fieldHasFocus = false;
  TypingPanelCheck unmeasured = focusedField(300);
  unmeasured.fieldRect.reset();
  const Case cases[] = {
      {"no keyboard (a desktop)", focusedField(0), TypingPanelAction::none},
      {"keyboard below the field", focusedField(150, 0), TypingPanelAction::none},
      {"keyboard top exactly at the field's bottom", focusedField(200, 0), TypingPanelAction::none},
      {"keyboard over the field", focusedField(300, 0), TypingPanelAction::show},
      {"field without focus", unfocused, TypingPanelAction::none},
      {"field not measured yet", unmeasured, TypingPanelAction::none},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decideTypingPanel(c.check).action, c.action) << c.what;
  }
}

TEST(TypingPanelRulesTest, AShownPanelHidesWhenTheFocusGoesOrTheKeyboardStopsGrowing) {
  // Keyboard closing while typing in the copy: hide, and do not ask for the keyboard again.
  const auto closing = decideTypingPanel(focusedField(0, 300, true));
  EXPECT_EQ(closing.action, TypingPanelAction::hide);
  EXPECT_TRUE(closing.keyboardShrank);

  TypingPanelCheck focusLost = focusedField(100, 100, true);
  focusLost.fieldHasFocus = false;
  EXPECT_EQ(decideTypingPanel(focusLost).action, TypingPanelAction::hide);
  EXPECT_FALSE(decideTypingPanel(focusLost).keyboardShrank);

  // Still opening and not yet over the field: keep the panel.
  EXPECT_EQ(decideTypingPanel(focusedField(150, 100, true)).action, TypingPanelAction::none);
  // Covering: stays (moved to the field's place).
  EXPECT_EQ(decideTypingPanel(focusedField(300, 300, true)).action, TypingPanelAction::show);
}

TEST(TypingPanelRulesTest, PanelPlacement) {
  struct Case {
    double fieldWidth, screenWidth;
    bool several;
    TypingPanelLayout expected;
  };
  const Case cases[] = {
      // Arrows with several fields and room: 300 + 96 + 16.
      {300, 1000, true, {412, 294, 308, true, 300}},
      // A single field: no arrows.
      {300, 1000, false, {316, 342, 308, false, 300}},
      // Narrower than the field + 128: no arrows.
      {300, 427, true, {316, 55.5, 308, false, 300}},
      {300, 428, true, {412, 8, 308, true, 300}},
      // Wider than the screen: at most screen - 16, at least 8 from the left.
      {600, 400, false, {384, 8, 308, false, 368}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fieldWidth << " in " << c.screenWidth);
    const auto layout = typingPanelLayout(c.fieldWidth, c.screenWidth, 300, c.several);
    EXPECT_DOUBLE_EQ(layout.width, c.expected.width);
    EXPECT_DOUBLE_EQ(layout.left, c.expected.left);
    EXPECT_DOUBLE_EQ(layout.bottom, c.expected.bottom);
    EXPECT_EQ(layout.arrowsShown, c.expected.arrowsShown);
    EXPECT_DOUBLE_EQ(layout.fieldWidth, c.expected.fieldWidth);
  }
}

}  // namespace
}  // namespace vv
