#pragma once
// How a colour role finds its tone: a palette and a preferred tone, adjusted so that it keeps a
// required contrast with its background and a tone distance from its partner role.

#include <optional>

#include "app/theme/color/argb.h"
#include "app/theme/scheme/color_role.h"
#include "app/theme/scheme/dynamic_scheme.h"

namespace vv {

// Contrast ratios a role needs at contrast levels -1, 0, 0.5 and 1, interpolated between.
struct ContrastCurve {
  double low;
  double normal;
  double medium;
  double high;

  double get(double contrastLevel) const;
};

enum class TonePolarity { darker, lighter, nearer, farther };

// Two roles that must stay `delta` tones apart: roleA is the one nearer to (or, with lighter/
// darker, on that side of) the background.
struct ToneDeltaPair {
  ColorRole roleA;
  ColorRole roleB;
  double delta;
  TonePolarity polarity;
  bool stayTogether;
};

struct DynamicColor {
  ColorRole role = ColorRole::surface;
  PaletteKind palette = PaletteKind::neutral;
  double (*tone)(const DynamicScheme&) = nullptr;
  bool isBackground = false;
  // The role this one is read against; none for surfaces.
  ColorRole (*background)(const DynamicScheme&) = nullptr;
  std::optional<ColorRole> secondBackground = std::nullopt;
  std::optional<ContrastCurve> contrastCurve = std::nullopt;
  std::optional<ToneDeltaPair> toneDeltaPair = std::nullopt;
};

// The definition of each role (material_dynamic_colors.cpp).
const DynamicColor& dynamicColor(ColorRole role);

// The role's tone and colour in a scheme, after contrast and tone-delta adjustment.
double resolveTone(ColorRole role, const DynamicScheme& scheme);
Argb resolveArgb(ColorRole role, const DynamicScheme& scheme);

// The tone at `ratio` from `backgroundTone`, lighter or darker, whichever reads better.
double foregroundTone(double backgroundTone, double ratio);

}  // namespace vv
