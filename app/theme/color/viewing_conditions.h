#pragma once
// CAM16 viewing conditions: the environment in which colours are judged. The colour system uses
// one frame, `ViewingConditions::standard()` (sRGB-like: D65, mid-grey background, average
// surround), which every HCT computation assumes.

#include "app/theme/color/color_math.h"

namespace vv::color {

struct ViewingConditions {
  double n = 0;
  double aw = 0;
  double nbb = 0;
  double ncb = 0;
  double c = 0;
  double nc = 0;
  Vec3 rgbD{};
  double fl = 0;
  double flRoot = 0;
  double z = 0;

  // `adaptingLuminance` in cd/m²; `backgroundLstar` the L* of the background; `surround` 0 (dark)
  // to 2 (average).
  static ViewingConditions make(const Vec3& whitePoint, double adaptingLuminance,
                                double backgroundLstar, double surround,
                                bool discountingIlluminant);
  // The default frame, computed once.
  static const ViewingConditions& standard();
};

}  // namespace vv::color
