/*
 * Builds the theme value for one brightness, generating the colour scheme from the seed first
 * because the hint colour is derived from that scheme.
 */
#include "app/theme/app_theme.h"

namespace vv {

AppTheme buildAppTheme(Brightness brightness, Argb seed) {
  AppTheme theme;
  theme.brightness = brightness;
  theme.seedColor = seed;
  theme.colorScheme = ColorScheme::fromSeed(seed, brightness);
  theme.inputDecoration.hintColor = hintTextColor(theme.colorScheme);
  return theme;
}

Argb hintTextColor(const ColorScheme& scheme) {
  return withOpacity(scheme.onSurface, isDark(scheme.brightness) ? 0.4 : 0.5);
}

}  // namespace vv
