#pragma once
// Paints the download progress stadium (stadium_outline.h) with cairo: the whole outline in the
// track colour, then the progress part in the main colour; stroke width 2, round caps.

#include <cairomm/context.h>

#include <optional>

#include "app/theme/color/argb.h"
#include "base/geometry.h"

namespace vv {

struct StadiumProgressPainter {
  std::optional<double> progress;  // 0..1; none: indeterminate
  double phase = 0;                // 0..1, the indeterminate animation's value
  Argb color = 0;                  // the theme's primary colour
  Argb trackColor = 0;             // the primary colour at alpha 0.25

  static constexpr double kStrokeWidth = 2;

  void paint(const Cairo::RefPtr<Cairo::Context>& cr, Size size) const;
  bool shouldRepaint(const StadiumProgressPainter& old) const {
    return progress != old.progress || phase != old.phase || color != old.color ||
           trackColor != old.trackColor;
  }
};

}  // namespace vv
