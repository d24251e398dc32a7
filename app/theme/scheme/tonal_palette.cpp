#include "app/theme/scheme/tonal_palette.h"

#include <cmath>

namespace vv {

color::Hct TonalPalette::keyColor() const {
  // T50 has the most chroma available on average, so the search starts there and widens.
  constexpr double startTone = 50.0;
  color::Hct best = hct(startTone);
  double bestDelta = std::fabs(best.chroma() - chroma_);
  for (double delta = 1.0; delta < 50.0; delta += 1.0) {
    // Compare rounded chroma: a request of 16.51 is met by 16.49 as far as anyone can see.
    if (std::round(chroma_) == std::round(best.chroma())) return best;
    const color::Hct up = hct(startTone + delta);
    if (std::fabs(up.chroma() - chroma_) < bestDelta) {
      bestDelta = std::fabs(up.chroma() - chroma_);
      best = up;
    }
    const color::Hct down = hct(startTone - delta);
    if (std::fabs(down.chroma() - chroma_) < bestDelta) {
      bestDelta = std::fabs(down.chroma() - chroma_);
      best = down;
    }
  }
  return best;
}

}  // namespace vv
