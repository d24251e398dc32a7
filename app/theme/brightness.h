#pragma once
// Light or dark: which of the two generated themes is meant.

namespace vv {

enum class Brightness { light, dark };

constexpr Brightness oppositeBrightness(Brightness brightness) {
  return brightness == Brightness::light ? Brightness::dark : Brightness::light;
}

constexpr bool isDark(Brightness brightness) {
  return brightness == Brightness::dark;
}

}  // namespace vv
