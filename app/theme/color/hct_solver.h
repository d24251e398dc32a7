#pragma once
// Finds the sRGB colour with a requested HCT hue, chroma and tone. When the chroma is out of
// gamut, the result keeps hue and tone and takes the most chroma sRGB allows.

#include "app/theme/color/argb.h"

namespace vv::color {

Argb solveToArgb(double hueDegrees, double chroma, double lstar);

}  // namespace vv::color
