// HCT against the published CAM16 reference values, and the solver's round-trip guarantees.

#include "app/theme/color/hct.h"

#include <gtest/gtest.h>

#include "app/theme/color/cam16.h"
#include "app/theme/color/color_math.h"

namespace vv::color {
namespace {

// Expected hue, chroma and lightness (J) for one colour.
struct CamReference {
  Argb argb;
  double hue;
  double chroma;
  double j;
};

TEST(Cam16Test, PrimariesAndGreysMatchTheReference) {
  // White has a small chroma of 2.869 in this model, so greys cannot be recognised by a chroma of
  // exactly zero.
  for (const CamReference& c :
       {CamReference{0xFFFF0000, 27.408, 113.357, 46.445},
        CamReference{0xFF00FF00, 142.139, 108.410, 79.332},
        CamReference{0xFF0000FF, 282.788, 87.230, 25.466},
        CamReference{0xFFFFFFFF, 209.492, 2.869, 100.0}, CamReference{0xFF000000, 0.0, 0.0, 0.0}}) {
    const Cam16 cam = Cam16::fromArgb(c.argb);
    EXPECT_NEAR(cam.hue, c.hue, 0.001) << std::hex << c.argb;
    EXPECT_NEAR(cam.chroma, c.chroma, 0.001) << std::hex << c.argb;
    EXPECT_NEAR(cam.j, c.j, 0.001) << std::hex << c.argb;
  }
}

TEST(Cam16Test, ConvertsBackToTheSameColour) {
  for (Argb argb : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFC9A84Cu, 0xFF123456u, 0xFFFEFEFEu}) {
    // Exact equality is required: the conversion through floating point must round back to the
    // same 8-bit channels.
    EXPECT_EQ(Cam16::fromArgb(argb).toArgb(), argb) << std::hex << argb;
  }
}

TEST(HctTest, ToneIsLstar) {
  EXPECT_NEAR(Hct::fromArgb(0xFF0000FF).tone(), 32.302, 0.001);
  EXPECT_NEAR(Hct::fromArgb(0xFFFFFFFF).tone(), 100.0, 0.001);
  EXPECT_NEAR(Hct::fromArgb(0xFF000000).tone(), 0.0, 0.001);
}

// Whatever is asked, the answer keeps the tone, keeps the hue when there is chroma, and never has
// noticeably more chroma than requested.
TEST(HctTest, SolverKeepsHueAndToneAndCapsChroma) {
  for (double hue = 15; hue < 360; hue += 30) {
    for (double chroma = 0; chroma <= 100; chroma += 10) {
      for (double tone = 20; tone <= 80; tone += 10) {
        const Hct color = Hct::from(hue, chroma, tone);
        // At chroma 0 the result is a grey, whose hue says nothing about the one requested.
        if (chroma > 0) {
          EXPECT_NEAR(color.hue(), hue, 4.0) << hue << "/" << chroma << "/" << tone;
        }
        // An upper bound only, because sRGB cannot show every chroma at every hue and tone; the
        // result may be far less colourful than asked.
        EXPECT_LE(color.chroma(), chroma + 2.5) << hue << "/" << chroma << "/" << tone;
        EXPECT_NEAR(color.tone(), tone, 0.5) << hue << "/" << chroma << "/" << tone;
      }
    }
  }
}

TEST(HctTest, ExtremeTonesAreBlackAndWhite) {
  // At tone 0 and 100 the requested hue and chroma have no effect.
  EXPECT_EQ(Hct::from(120, 50, 0).toArgb(), 0xFF000000u);
  EXPECT_EQ(Hct::from(120, 50, 100).toArgb(), 0xFFFFFFFFu);
  // Hues wrap around the circle: -240 + 360 = 120.
  EXPECT_EQ(Hct::from(-240, 30, 50).toArgb(), Hct::from(120, 30, 50).toArgb());
}

TEST(ColorMathTest, LstarAndYAreInverse) {
  // The step of 12.5 is exact in binary, so the loop really reaches 100.
  for (double lstar = 0; lstar <= 100; lstar += 12.5) {
    EXPECT_NEAR(lstarFromY(yFromLstar(lstar)), lstar, 1e-9);
  }
  // 255 is 17 × 15, so both ends of the channel range are tested.
  for (int channel = 0; channel <= 255; channel += 15) {
    EXPECT_EQ(delinearized(linearized(channel)), channel);
  }
}

}  // namespace
}  // namespace vv::color
