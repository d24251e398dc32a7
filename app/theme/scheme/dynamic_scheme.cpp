/*
 * Builds the six palettes of a scheme, five of them from the seed's hue alone, and picks one by
 * its kind.
 */
#include "app/theme/scheme/dynamic_scheme.h"

#include "app/theme/color/color_math.h"

namespace vv {

DynamicScheme DynamicScheme::tonalSpot(Argb seed, bool isDark, double contrastLevel) {
  const color::Hct source = color::Hct::fromArgb(seed);
  const double hue = source.hue();
  // The tertiary hue wraps round the circle: a seed hue of 330 gives 390, which becomes 30. The
  // error palette ignores the seed, so errors keep the same hue in every theme.
  return DynamicScheme{
      .sourceColor = source,
      .isDark = isDark,
      .contrastLevel = contrastLevel,
      .primary = TonalPalette(hue, 36.0),
      .secondary = TonalPalette(hue, 16.0),
      .tertiary = TonalPalette(color::sanitizeDegrees(hue + 60.0), 24.0),
      .neutral = TonalPalette(hue, 6.0),
      .neutralVariant = TonalPalette(hue, 8.0),
      .error = TonalPalette(25.0, 84.0),
  };
}

const TonalPalette& DynamicScheme::palette(PaletteKind kind) const {
  switch (kind) {
    case PaletteKind::primary:
      return primary;
    case PaletteKind::secondary:
      return secondary;
    case PaletteKind::tertiary:
      return tertiary;
    case PaletteKind::neutral:
      return neutral;
    case PaletteKind::neutralVariant:
      return neutralVariant;
    case PaletteKind::error:
      return error;
  }
  return neutral;
}

}  // namespace vv
