#pragma once
// A tonal palette: one HCT hue and chroma at every tone from 0 (black) to 100 (white).

#include "app/theme/color/argb.h"
#include "app/theme/color/hct.h"

namespace vv {

class TonalPalette {
 public:
  TonalPalette(double hue, double chroma) : hue_(hue), chroma_(chroma) {}

  double hue() const { return hue_; }
  double chroma() const { return chroma_; }

  color::Hct hct(double tone) const { return color::Hct::from(hue_, chroma_, tone); }
  Argb tone(double tone) const { return hct(tone).toArgb(); }

  // The colour that best represents the palette: the tone closest to T50 whose chroma reaches
  // the palette's chroma (or comes nearest to it).
  color::Hct keyColor() const;

 private:
  double hue_;
  double chroma_;
};

}  // namespace vv
