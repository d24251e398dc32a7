/*
 * Builds application themes from a brightness and an optional seed, and checks what they carry:
 * the colour scheme, the tooltip times and the hint colour. Most tests run once for light and once
 * for dark, and build their themes afresh, so they share no state. The text role test takes no
 * brightness and relies on the order of kAllTextRoles instead.
 */
#include "app/theme/app_theme.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

class AppThemeTest : public testing::TestWithParam<Brightness> {};

TEST_P(AppThemeTest, CarriesTheSeedSchemeOfItsBrightness) {
  const AppTheme theme = buildAppTheme(GetParam());
  EXPECT_EQ(theme.brightness, GetParam());
  EXPECT_EQ(theme.seedColor, kAppSeedColor);
  EXPECT_EQ(theme.colorScheme, ColorScheme::fromSeed(kAppSeedColor, GetParam()));
}

TEST_P(AppThemeTest, TooltipsWaitTwoSecondsAndStayFive) {
  const AppTheme theme = buildAppTheme(GetParam());
  EXPECT_EQ(theme.tooltip.waitDuration, std::chrono::seconds(2));
  EXPECT_EQ(theme.tooltip.showDuration, std::chrono::seconds(5));
}

TEST_P(AppThemeTest, HintTextIsTranslucentOnSurface) {
  const AppTheme theme = buildAppTheme(GetParam());
  const Argb hint = theme.inputDecoration.hintColor;
  EXPECT_EQ(hint & 0x00FFFFFFu, theme.colorScheme.onSurface & 0x00FFFFFFu);
  const double expectedOpacity = GetParam() == Brightness::dark ? 0.4 : 0.5;
  // Alpha is stored as a whole number, so the opacity may be off by half a step: 0.4 is exactly
  // 102 of 255, but 0.5 falls between 127 and 128.
  EXPECT_NEAR(alphaOf(hint) / 255.0, expectedOpacity, 0.5 / 255);
  EXPECT_EQ(hintTextColor(theme.colorScheme), hint);
}

// The title bar (inverse primary), the main menu (surfaces) and the update notice (the opposite
// brightness) all move with the seed.
TEST_P(AppThemeTest, EveryColourFollowsTheSeed) {
  const Argb otherSeed = 0xFF3A6EA5;
  const AppTheme theme = buildAppTheme(GetParam());
  const AppTheme other = buildAppTheme(GetParam(), otherSeed);
  const AppTheme notice = buildAppTheme(oppositeBrightness(GetParam()), otherSeed);
  EXPECT_NE(theme.colorScheme.inversePrimary, other.colorScheme.inversePrimary);
  EXPECT_NE(theme.colorScheme.surfaceContainerLow, other.colorScheme.surfaceContainerLow);
  // Both themes here have the opposite brightness, so only the seed can make their primary colours
  // differ.
  EXPECT_NE(buildAppTheme(oppositeBrightness(GetParam())).colorScheme.primary,
            notice.colorScheme.primary);
  EXPECT_EQ(other.colorScheme, ColorScheme::fromSeed(otherSeed, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Brightnesses, AppThemeTest,
                         testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) {
                           return info.param == Brightness::dark ? "dark" : "light";
                         });

TEST(TextThemeTest, RolesHaveDistinctClassesAndDescendingSizesWithinAGroup) {
  for (size_t i = 0; i < kAllTextRoles.size(); ++i) {
    for (size_t j = i + 1; j < kAllTextRoles.size(); ++j) {
      EXPECT_NE(textRoleCssClass(kAllTextRoles[i]), textRoleCssClass(kAllTextRoles[j]));
    }
    // Large, medium, small of one group shrink in that order.
    if (i % 3 != 2) {
      // Roles come in groups of three. The last of a group, at index 2, 5 and so on, is not
      // compared, because the next entry starts a new group with sizes of its own.
      EXPECT_GT(textStyleSpec(kAllTextRoles[i]).fontSize,
                textStyleSpec(kAllTextRoles[i + 1]).fontSize)
          << textRoleCssClass(kAllTextRoles[i]);
    }
  }
}

}  // namespace
}  // namespace vv
