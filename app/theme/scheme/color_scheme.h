#pragma once
// `ColorScheme`: every Material 3 colour role of one brightness as an opaque ARGB value. Views and
// custom drawing read colours from here (through the `AppTheme`), never from literals.

#include <span>
#include <string_view>

#include "app/theme/brightness.h"
#include "app/theme/color/argb.h"
#include "app/theme/scheme/color_role.h"

namespace vv {

struct ColorScheme {
  Brightness brightness = Brightness::light;
#define VV_ROLE_MEMBER(name) Argb name = 0xFF000000u;
  VV_COLOR_ROLES(VV_ROLE_MEMBER)
#undef VV_ROLE_MEMBER

  // The tonal-spot scheme of `seed` at the standard contrast level (0) unless told otherwise.
  static ColorScheme fromSeed(Argb seed, Brightness brightness, double contrastLevel = 0.0);

  Argb get(ColorRole role) const;

  bool operator==(const ColorScheme&) const = default;
};

}  // namespace vv
