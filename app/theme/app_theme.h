#pragma once
// The application theme (GTK-free): the colour scheme generated from the seed for one brightness
// and the few values the program sets beyond the Material 3 defaults. The GTK style sheet
// (app/theme/gtk) and every custom-drawn view read the same `AppTheme`.

#include <chrono>

#include "app/theme/brightness.h"
#include "app/theme/color/argb.h"
#include "app/theme/scheme/color_scheme.h"
#include "app/theme/text_theme.h"

namespace vv {

// The one seed of every colour in the program.
inline constexpr Argb kAppSeedColor = 0xFFC9A84C;

// Switching between light and dark crossfades over this long.
inline constexpr std::chrono::milliseconds kThemeChangeDuration{200};

struct TooltipTheme {
  std::chrono::milliseconds waitDuration{2000};  // pointer at rest before the tooltip appears
  std::chrono::milliseconds showDuration{5000};  // then it goes away on its own
};

struct InputDecorationTheme {
  Argb hintColor;  // hint text of text fields
};

// Corner radii of the Material 3 shape scale, px.
struct ShapeScale {
  double extraSmall = 4;
  double small = 8;
  double medium = 12;
  double large = 16;
  double extraLarge = 28;
};

// Opacities of interaction overlays and of disabled controls.
struct StateOpacities {
  double hover = 0.08;
  double focus = 0.10;
  double pressed = 0.10;
  double dragged = 0.16;
  double disabledContent = 0.38;
  double disabledContainer = 0.12;
};

struct AppTheme {
  Brightness brightness = Brightness::light;
  Argb seedColor = kAppSeedColor;
  ColorScheme colorScheme;
  InputDecorationTheme inputDecoration{};
  TooltipTheme tooltip;
  ShapeScale shapes;
  StateOpacities states;

  TextStyleSpec textStyle(TextRole role) const { return textStyleSpec(role); }
};

// The light or dark theme of the application frame. `seed` exists for the update notice and for
// tests; the program always uses kAppSeedColor.
AppTheme buildAppTheme(Brightness brightness, Argb seed = kAppSeedColor);

// Hint text: on-surface at 50 % opacity in light schemes, 40 % in dark ones.
Argb hintTextColor(const ColorScheme& scheme);

}  // namespace vv
