/*
 * Solves a request to an ARGB colour first and then measures that colour, so the stored hue,
 * chroma and tone describe the real colour and may differ from the request.
 */
#include "app/theme/color/hct.h"

#include "app/theme/color/cam16.h"
#include "app/theme/color/color_math.h"
#include "app/theme/color/hct_solver.h"

namespace vv::color {

Hct::Hct(Argb argb) : argb_(argb) {
  const Cam16 cam = Cam16::fromArgb(argb);
  hue_ = cam.hue;
  chroma_ = cam.chroma;
  tone_ = lstarFromArgb(argb);
}

Hct Hct::from(double hue, double chroma, double tone) {
  return Hct(solveToArgb(hue, chroma, tone));
}

Hct Hct::fromArgb(Argb argb) {
  return Hct(argb);
}

}  // namespace vv::color
