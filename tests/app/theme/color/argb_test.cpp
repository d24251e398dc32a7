/*
 * Checks reading, writing and changing the opacity of colours packed as 0xAARRGGBB.
 */
#include "app/theme/color/argb.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

TEST(ArgbTest, ParsesHexWithAndWithoutAlpha) {
  EXPECT_EQ(parseHexColor("#c9a84c"), 0xFFC9A84Cu);
  EXPECT_EQ(parseHexColor("C9A84C"), 0xFFC9A84Cu);
  EXPECT_EQ(parseHexColor("#80c9a84c"), 0x80C9A84Cu);
  for (const char* bad : {"", "#", "#c9a84", "#c9a84cz", "#c9a84c0", "blue"}) {
    EXPECT_EQ(parseHexColor(bad), std::nullopt) << bad;
  }
}

TEST(ArgbTest, FormatsForCssAndHex) {
  EXPECT_EQ(hexRgb(0x80C9A84C), "#c9a84c");
  EXPECT_EQ(cssColor(0xFFC9A84C), "rgb(201,168,76)");
  // 0.5 × 255 is 127.5, rounded to 128, and 128 / 255 prints as 0.502.
  EXPECT_EQ(cssColor(withOpacity(0xFF1F1B13, 0.5)), "rgba(31,27,19,0.502)");
}

TEST(ArgbTest, OpacityIsClampedAndRounded) {
  EXPECT_EQ(alphaOf(withOpacity(0xFF102030, 0.4)), 102);
  EXPECT_EQ(alphaOf(withOpacity(0xFF102030, -1)), 0);
  // Opacity replaces the old alpha instead of scaling it, so even a fully transparent colour
  // becomes opaque.
  EXPECT_EQ(alphaOf(withOpacity(0x00102030, 2)), 255);
  EXPECT_EQ(withOpacity(0xFF102030, 0) & 0xFFFFFFu, 0x102030u);
}

}  // namespace
}  // namespace vv
