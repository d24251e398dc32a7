/*
 * Moves colours between 8-bit sRGB, linear RGB, XYZ and L*, with linear channels and Y on a 0 to
 * 100 scale. Conversions from and to ARGB pass through linearized and delinearized, and the L*
 * functions through labF and labInvf. Each pair must stay mutually inverse, so a constant changed
 * in one has to change in the other.
 */
#include "app/theme/color/color_math.h"

#include <algorithm>
#include <cmath>

namespace vv::color {
namespace {

constexpr Matrix3 kSrgbToXyz = {{
    {0.41233895, 0.35762064, 0.18051042},
    {0.2126, 0.7152, 0.0722},
    {0.01932141, 0.11916382, 0.95034478},
}};

constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;

double labF(double t) {
  // The two branches meet at kEpsilon: kKappa * kEpsilon is 8, and (8 + 16) / 116 equals the cube
  // root, 6 / 29.
  return t > kEpsilon ? std::pow(t, 1.0 / 3.0) : (kKappa * t + 16.0) / 116.0;
}

double labInvf(double ft) {
  const double ft3 = ft * ft * ft;
  // The cube is tested because kEpsilon is a limit on t, not on its transformed value.
  return ft3 > kEpsilon ? ft3 : (116.0 * ft - 16.0) / kKappa;
}

}  // namespace

double linearized(int rgbComponent) {
  const double normalized = rgbComponent / 255.0;
  if (normalized <= 0.040449936) return normalized / 12.92 * 100.0;
  return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

int delinearized(double rgbComponent) {
  const double normalized = rgbComponent / 100.0;
  const double value = normalized <= 0.0031308 ? normalized * 12.92
                                               : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
  // Clamping lets callers pass channels slightly or far outside 0 to 100, as out-of-gamut colours
  // produce.
  return std::clamp(static_cast<int>(std::round(value * 255.0)), 0, 255);
}

Argb argbFromLinrgb(const Vec3& linrgb) {
  return argbFromRgb(delinearized(linrgb[0]), delinearized(linrgb[1]), delinearized(linrgb[2]));
}

Vec3 xyzFromArgb(Argb argb) {
  const Vec3 linear = {linearized(redOf(argb)), linearized(greenOf(argb)),
                       linearized(blueOf(argb))};
  return matrixMultiply(linear, kSrgbToXyz);
}

double yFromLstar(double lstar) {
  return 100.0 * labInvf((lstar + 16.0) / 116.0);
}

double lstarFromY(double y) {
  return labF(y / 100.0) * 116.0 - 16.0;
}

double lstarFromArgb(Argb argb) {
  return 116.0 * labF(xyzFromArgb(argb)[1] / 100.0) - 16.0;
}

Argb argbFromLstar(double lstar) {
  // L* 50 has a Y of about 18.4, which becomes the grey level 119.
  const int component = delinearized(yFromLstar(lstar));
  return argbFromRgb(component, component, component);
}

Vec3 matrixMultiply(const Vec3& row, const Matrix3& matrix) {
  Vec3 result{};
  for (int i = 0; i < 3; ++i) {
    // Each component is the dot product of one matrix row with the vector, so a matrix here holds
    // one output per row.
    result[i] = row[0] * matrix[i][0] + row[1] * matrix[i][1] + row[2] * matrix[i][2];
  }
  return result;
}

int signum(double value) {
  if (value < 0) return -1;
  if (value == 0) return 0;
  return 1;
}

double lerp(double start, double stop, double amount) {
  return (1.0 - amount) * start + amount * stop;
}

double sanitizeDegrees(double degrees) {
  // fmod keeps the sign of its argument: -30 stays -30 and is raised to 330 below, while 750
  // becomes 30.
  degrees = std::fmod(degrees, 360.0);
  if (degrees < 0) degrees += 360.0;
  return degrees;
}

}  // namespace vv::color
