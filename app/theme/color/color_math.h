#pragma once
// Colour-science helpers shared by CAM16, HCT and contrast: sRGB linearisation, L* and Y,
// degree arithmetic. All functions are pure.

#include <array>

#include "app/theme/color/argb.h"

namespace vv::color {

using Vec3 = std::array<double, 3>;
using Matrix3 = std::array<Vec3, 3>;

constexpr double kPi = 3.14159265358979323846;

// The standard white point (D65), XYZ with Y = 100.
inline constexpr Vec3 kWhitePointD65 = {95.047, 100.0, 108.883};

// 0–255 channel to linear 0–100.
double linearized(int rgbComponent);
// Linear 0–100 channel to 0–255, rounded and clamped.
int delinearized(double rgbComponent);
Argb argbFromLinrgb(const Vec3& linrgb);

Vec3 xyzFromArgb(Argb argb);
double yFromLstar(double lstar);
double lstarFromY(double y);
double lstarFromArgb(Argb argb);
// The grey with the given L*.
Argb argbFromLstar(double lstar);

Vec3 matrixMultiply(const Vec3& row, const Matrix3& matrix);
int signum(double value);
double lerp(double start, double stop, double amount);
// Degrees in [0, 360).
double sanitizeDegrees(double degrees);

}  // namespace vv::color
