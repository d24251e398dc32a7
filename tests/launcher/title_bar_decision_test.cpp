/*
 * Runs shouldUseHeaderBar through a table of desktops, each row pairing its two inputs with the
 * expected answer. Outside X11 the answer is true whatever the window manager; on X11 only the
 * exact name "GNOME Shell" gives true.
 */
#include "launcher/title_bar_decision.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

struct Case {
  const char* name;
  bool x11;
  // Null when no name is known.
  const char* windowManager;
  bool headerBar;
};

class TitleBarDecision : public ::testing::TestWithParam<Case> {};

TEST_P(TitleBarDecision, ChoosesHeaderBarOnlyOutsideX11OrUnderGnomeShell) {
  const Case& c = GetParam();
  EXPECT_EQ(shouldUseHeaderBar(c.x11, c.windowManager), c.headerBar);
}

// The last argument names each test after its row, so row names must be unique and purely
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(Desktops, TitleBarDecision,
                         ::testing::Values(Case{"X11OtherWindowManager", true, "Xfwm4", false},
                                           Case{"X11NoWindowManagerName", true, nullptr, false},
                                           Case{"X11UnknownWindowManager", true, "unknown", false},
                                           Case{"X11GnomeShell", true, "GNOME Shell", true},
                                           Case{"X11GnomeShellOtherCase", true, "gnome shell",
                                                false},
                                           Case{"Wayland", false, nullptr, true},
                                           Case{"WaylandWithName", false, "Xfwm4", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vv
