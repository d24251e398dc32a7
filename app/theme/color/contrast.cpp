/*
 * Answers contrast questions about tones by turning them into luminance Y, applying (lighter + 5)
 * / (darker + 5) and turning the result back. lighter and darker solve that formula for the
 * unknown side and return -1 when no tone fits. The Unsafe forms replace -1 with the end of the
 * tone range, so their result may fall short of the ratio.
 */
#include "app/theme/color/contrast.h"

#include <algorithm>
#include <cmath>

#include "app/theme/color/color_math.h"

namespace vv::color::contrast {
namespace {

double ratioOfYs(double y1, double y2) {
  const double lighterY = y1 > y2 ? y1 : y2;
  const double darkerY = lighterY == y2 ? y1 : y2;
  return (lighterY + 5.0) / (darkerY + 5.0);
}

}  // namespace

double ratioOfTones(double toneA, double toneB) {
  toneA = std::clamp(toneA, 0.0, 100.0);
  toneB = std::clamp(toneB, 0.0, 100.0);
  return ratioOfYs(yFromLstar(toneA), yFromLstar(toneB));
}

double lighter(double tone, double ratio) {
  if (tone < 0.0 || tone > 100.0) return -1.0;
  const double darkY = yFromLstar(tone);
  // From tone 0, Y is 0 and a ratio of 4.5 needs a Y of 17.5, which is about tone 48.9 before the
  // margin.
  const double lightY = ratio * (darkY + 5.0) - 5.0;
  const double realContrast = ratioOfYs(lightY, darkY);
  const double delta = std::fabs(realContrast - ratio);
  if (realContrast < ratio && delta > 0.04) return -1.0;
  // A little lighter than exact, so that gamut mapping cannot lose the ratio.
  const double result = lstarFromY(lightY) + 0.4;
  // Unreachable ratios end here: from tone 100, a ratio of 4.5 would need a Y of 467.5, far above
  // white.
  if (result < 0 || result > 100) return -1.0;
  return result;
}

double darker(double tone, double ratio) {
  if (tone < 0.0 || tone > 100.0) return -1.0;
  const double lightY = yFromLstar(tone);
  const double darkY = (lightY + 5.0) / ratio - 5.0;
  const double realContrast = ratioOfYs(lightY, darkY);
  const double delta = std::fabs(realContrast - ratio);
  if (realContrast < ratio && delta > 0.04) return -1.0;
  // The margin points downwards here. It counts in the range test too: an exact tone of 0.3
  // becomes -0.1 and is refused.
  const double result = lstarFromY(darkY) - 0.4;
  if (result < 0 || result > 100) return -1.0;
  return result;
}

double lighterUnsafe(double tone, double ratio) {
  const double safe = lighter(tone, ratio);
  return safe < 0.0 ? 100.0 : safe;
}

double darkerUnsafe(double tone, double ratio) {
  const double safe = darker(tone, ratio);
  return safe < 0.0 ? 0.0 : safe;
}

}  // namespace vv::color::contrast
