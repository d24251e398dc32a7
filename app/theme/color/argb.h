#pragma once
// Colours as 32-bit ARGB values (0xAARRGGBB), the currency of the theme and of custom drawing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vv {

using Argb = std::uint32_t;

constexpr int alphaOf(Argb argb) {
  return static_cast<int>((argb >> 24) & 0xFF);
}
constexpr int redOf(Argb argb) {
  return static_cast<int>((argb >> 16) & 0xFF);
}
constexpr int greenOf(Argb argb) {
  return static_cast<int>((argb >> 8) & 0xFF);
}
constexpr int blueOf(Argb argb) {
  return static_cast<int>(argb & 0xFF);
}

constexpr Argb argbFromRgb(int red, int green, int blue) {
  return 0xFF000000u | (static_cast<Argb>(red & 0xFF) << 16) |
         (static_cast<Argb>(green & 0xFF) << 8) | static_cast<Argb>(blue & 0xFF);
}

// The same colour with its alpha replaced by `opacity` (0–1, clamped), rounded to the nearest step.
Argb withOpacity(Argb argb, double opacity);

// "#rrggbb" in lower case; the alpha is not written.
std::string hexRgb(Argb argb);

// "rgba(r,g,b,a)" for CSS, with the alpha as a fraction.
std::string cssColor(Argb argb);

// Reads "#rrggbb" or "#aarrggbb" (the '#' is optional); nothing for anything else.
std::optional<Argb> parseHexColor(std::string_view text);

}  // namespace vv
