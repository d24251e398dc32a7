#pragma once
// CAM16, the colour appearance model under HCT: hue, chroma and lightness (J) as the eye judges
// them in the standard viewing conditions.

#include "app/theme/color/argb.h"
#include "app/theme/color/viewing_conditions.h"

namespace vv::color {

struct Cam16 {
  double hue = 0;     // degrees, [0, 360)
  double chroma = 0;  // colourfulness relative to a white of the same brightness
  double j = 0;       // lightness
  double q = 0;       // brightness
  double m = 0;       // colourfulness
  double s = 0;       // saturation
  double jstar = 0;   // CAM16-UCS coordinates
  double astar = 0;
  double bstar = 0;

  static Cam16 fromArgb(Argb argb);
  static Cam16 fromXyz(double x, double y, double z, const ViewingConditions& vc);
  static Cam16 fromJch(double j, double chroma, double hue, const ViewingConditions& vc);

  // Perceptual distance in CAM16-UCS.
  double distance(const Cam16& other) const;
  // The sRGB colour of this appearance in the standard conditions.
  Argb toArgb() const;
  Vec3 xyzIn(const ViewingConditions& vc) const;
};

}  // namespace vv::color
