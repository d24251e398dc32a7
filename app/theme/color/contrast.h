#pragma once
// WCAG contrast ratios expressed with HCT tones (tone is L*, so luminance follows from it).

namespace vv::color::contrast {

// 1–21; tones outside 0–100 are clamped.
double ratioOfTones(double toneA, double toneB);
// The lightest/darkest tone at `ratio` from `tone`, or -1 when no tone reaches it.
double lighter(double tone, double ratio);
double darker(double tone, double ratio);
// As above, but 100 (lighter) or 0 (darker) when the ratio cannot be reached.
double lighterUnsafe(double tone, double ratio);
double darkerUnsafe(double tone, double ratio);

}  // namespace vv::color::contrast
