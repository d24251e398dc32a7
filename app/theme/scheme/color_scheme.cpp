/*
 * Builds one tonal-spot scheme from a seed colour and resolves every listed role against it into a
 * plain set of colours.
 */
#include "app/theme/scheme/color_scheme.h"

#include "app/theme/scheme/dynamic_color.h"
#include "app/theme/scheme/dynamic_scheme.h"

namespace vv {

ColorScheme ColorScheme::fromSeed(Argb seed, Brightness brightness, double contrastLevel) {
  const DynamicScheme scheme = DynamicScheme::tonalSpot(seed, isDark(brightness), contrastLevel);
  ColorScheme result;
  result.brightness = brightness;
#define VV_ROLE_RESOLVE(name) result.name = resolveArgb(ColorRole::name, scheme);
  VV_COLOR_ROLES(VV_ROLE_RESOLVE)
#undef VV_ROLE_RESOLVE
  return result;
}

Argb ColorScheme::get(ColorRole role) const {
  switch (role) {
#define VV_ROLE_GET(name) \
  case ColorRole::name:   \
    return name;
    VV_COLOR_ROLES(VV_ROLE_GET)
#undef VV_ROLE_GET
  }
  // Reached only for a value that is no enumerator, such as a bad cast.
  return 0xFF000000u;
}

}  // namespace vv
