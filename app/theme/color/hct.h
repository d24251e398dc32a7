#pragma once
// HCT: CAM16 hue and chroma with L* as tone. A value type; every instance is a real sRGB colour
// (requests outside the gamut are mapped to the closest colour that keeps hue and tone).

#include "app/theme/color/argb.h"

namespace vv::color {

class Hct {
 public:
  static Hct from(double hue, double chroma, double tone);
  static Hct fromArgb(Argb argb);

  double hue() const { return hue_; }
  double chroma() const { return chroma_; }
  double tone() const { return tone_; }
  Argb toArgb() const { return argb_; }

 private:
  explicit Hct(Argb argb);

  Argb argb_;
  double hue_;
  double chroma_;
  double tone_;
};

}  // namespace vv::color
