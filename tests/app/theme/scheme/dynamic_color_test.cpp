// Contrast curves and foreground tones, the rules that move a role's tone off its preferred value.

#include "app/theme/scheme/dynamic_color.h"

#include <gtest/gtest.h>

#include "app/theme/color/contrast.h"
#include "app/theme/scheme/color_scheme.h"

namespace vv {
namespace {

// Checks the contrast rules first as plain arithmetic and then through the roles of whole schemes.
// A curve turns a contrast level into a target ratio, and foregroundTone() looks for a tone that
// reaches a ratio against its background. The four curve values belong to levels -1, 0, 0.5 and 1,
// with straight lines between them and the end values held outside. Level 0.25 lies halfway
// between 3 and 5 and gives 4; level 0.75 lies halfway between 5 and 9 and gives 7.
TEST(ContrastCurveTest, InterpolatesBetweenTheFourLevels) {
  const ContrastCurve curve{1, 3, 5, 9};
  struct Case {
    double level;
    double expected;
  };
  for (const Case& c : {Case{-2, 1}, Case{-1, 1}, Case{-0.5, 2}, Case{0, 3}, Case{0.25, 4},
                        Case{0.5, 5}, Case{0.75, 7}, Case{1, 9}, Case{3, 9}}) {
    EXPECT_DOUBLE_EQ(curve.get(c.level), c.expected) << "level " << c.level;
  }
}

TEST(ForegroundToneTest, ReachesTheRatioOnTheReadableSide) {
  for (double background : {0.0, 10.0, 30.0, 49.0, 60.0, 80.0, 95.0, 100.0}) {
    for (double ratio : {3.0, 4.5, 7.0}) {
      const double tone = foregroundTone(background, ratio);
      EXPECT_GE(tone, 0.0);
      EXPECT_LE(tone, 100.0);
      // Light text on dark backgrounds, dark text on light ones.
      if (background < 50) {
        EXPECT_GT(tone, background) << background << " " << ratio;
      } else if (background >= 60) {
        EXPECT_LT(tone, background) << background << " " << ratio;
      }
      // Mid tones cannot reach high ratios at all: then the extreme on that side is the best.
      const bool reached = color::contrast::ratioOfTones(tone, background) >= ratio - 0.05;
      // White on tone 49 reaches only about 4.6, so a requested ratio of 7 has to end at tone 100.
      // The 0.05 above leaves room for a tone that lands just short of the ratio.
      EXPECT_TRUE(reached || tone == 0.0 || tone == 100.0) << background << " " << ratio;
    }
  }
}

// The ratio is (lighter + 5) / (darker + 5) in luminance, so black and white give 105 / 5 = 21.
// Tones outside 0 to 100 are clamped first. When no tone reaches the ratio, lighter() and darker()
// return -1, while the Unsafe variants return the extreme on their side.
TEST(ContrastTest, RatiosSpanOneToTwentyOne) {
  EXPECT_DOUBLE_EQ(color::contrast::ratioOfTones(0, 100), 21.0);
  EXPECT_DOUBLE_EQ(color::contrast::ratioOfTones(42, 42), 1.0);
  EXPECT_DOUBLE_EQ(color::contrast::ratioOfTones(-10, 120), 21.0);
  EXPECT_EQ(color::contrast::lighter(90, 7), -1.0);
  EXPECT_EQ(color::contrast::darker(10, 7), -1.0);
  EXPECT_EQ(color::contrast::lighterUnsafe(90, 7), 100.0);
  EXPECT_EQ(color::contrast::darkerUnsafe(10, 7), 0.0);
}

// Higher contrast levels may only move text further from its background.
TEST(DynamicColorTest, HigherContrastNeverLowersTextContrast) {
  struct Pair {
    ColorRole text;
    ColorRole background;
  };
  for (Brightness brightness : {Brightness::light, Brightness::dark}) {
    const DynamicScheme standard = DynamicScheme::tonalSpot(0xFFC9A84C, isDark(brightness), 0);
    const DynamicScheme high = DynamicScheme::tonalSpot(0xFFC9A84C, isDark(brightness), 1);
    for (const Pair& pair : {Pair{ColorRole::onSurface, ColorRole::surface},
                             Pair{ColorRole::onPrimary, ColorRole::primary},
                             Pair{ColorRole::onPrimaryContainer, ColorRole::primaryContainer},
                             Pair{ColorRole::onSurfaceVariant, ColorRole::surfaceContainerHigh}}) {
      // Text and background are both resolved within the same scheme, because a contrast level may
      // move either of them.
      const double standardRatio = color::contrast::ratioOfTones(
          resolveTone(pair.text, standard), resolveTone(pair.background, standard));
      const double highRatio = color::contrast::ratioOfTones(resolveTone(pair.text, high),
                                                             resolveTone(pair.background, high));
      // The tiny margin keeps rounding from failing a pair whose ratio is the same at both levels.
      EXPECT_GE(highRatio + 1e-9, standardRatio) << colorRoleName(pair.text);
      EXPECT_GE(highRatio, 7.0) << colorRoleName(pair.text);
    }
  }
}

}  // namespace
}  // namespace vv
