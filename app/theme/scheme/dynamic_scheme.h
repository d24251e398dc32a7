#pragma once
// The tonal-spot scheme: the palettes generated from one seed colour, for one brightness and
// contrast level. Colour roles (material_dynamic_colors.h) pick their tones from these palettes.

#include "app/theme/color/argb.h"
#include "app/theme/color/hct.h"
#include "app/theme/scheme/tonal_palette.h"

namespace vv {

enum class PaletteKind { primary, secondary, tertiary, neutral, neutralVariant, error };

struct DynamicScheme {
  color::Hct sourceColor;
  bool isDark = false;
  // -1 (reduced) to 1 (high); 0 is the standard contrast.
  double contrastLevel = 0.0;
  TonalPalette primary;
  TonalPalette secondary;
  TonalPalette tertiary;
  TonalPalette neutral;
  TonalPalette neutralVariant;
  TonalPalette error;

  // Calm, seed-hued primary (chroma 36), muted secondary (16), tertiary rotated by 60° (24),
  // near-grey neutrals (6 and 8).
  static DynamicScheme tonalSpot(Argb seed, bool isDark, double contrastLevel = 0.0);

  const TonalPalette& palette(PaletteKind kind) const;
};

}  // namespace vv
