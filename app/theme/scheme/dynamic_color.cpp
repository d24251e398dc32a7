/*
 * Works out the final tone of a colour role in a scheme and reads the colour from the role's
 * palette at that tone. `resolveTone` sends a role with a tone-delta pair to the pair solver and
 * any other role to the single solver. Both solvers resolve the role's background first by calling
 * `resolveTone` again. That recursion ends only at a role without a background, so role
 * definitions must not refer to each other in a circle.
 */
#include "app/theme/scheme/dynamic_color.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/theme/color/color_math.h"
#include "app/theme/color/contrast.h"

namespace vv {
namespace {

namespace contrast = color::contrast;

bool tonePrefersLightForeground(double tone) {
  return std::round(tone) < 60.0;
}

// Tone pair of roles that must keep a tone distance (both tones are solved together).
double resolvePairTone(const DynamicColor& self, const DynamicScheme& scheme) {
  const bool decreasingContrast = scheme.contrastLevel < 0;
  const ToneDeltaPair& pair = *self.toneDeltaPair;
  const double bgTone = resolveTone(self.background(scheme), scheme);

  // Which partner is nearer can depend on brightness: with `lighter`, roleA is nearer on a light
  // background and roleB on a dark one.
  const bool aIsNearer = pair.polarity == TonePolarity::nearer ||
                         (pair.polarity == TonePolarity::lighter && !scheme.isDark) ||
                         (pair.polarity == TonePolarity::darker && scheme.isDark);
  const DynamicColor& nearer = dynamicColor(aIsNearer ? pair.roleA : pair.roleB);
  const DynamicColor& farther = dynamicColor(aIsNearer ? pair.roleB : pair.roleA);
  // Both partners run this same calculation and differ only in which tone they return, so both
  // definitions must hold the same pair.
  const bool amNearer = self.role == nearer.role;
  const double expansionDir = scheme.isDark ? 1 : -1;
  const double delta = pair.delta;

  // First round: each to its own minimum contrast; a tone that is good enough stays.
  const double nContrast = nearer.contrastCurve->get(scheme.contrastLevel);
  const double fContrast = farther.contrastCurve->get(scheme.contrastLevel);
  const double nInitial = nearer.tone(scheme);
  double nTone = contrast::ratioOfTones(bgTone, nInitial) >= nContrast
                     ? nInitial
                     : foregroundTone(bgTone, nContrast);
  const double fInitial = farther.tone(scheme);
  double fTone = contrast::ratioOfTones(bgTone, fInitial) >= fContrast
                     ? fInitial
                     : foregroundTone(bgTone, fContrast);
  // Below standard contrast both tones drop to their bare minimum ratio, even where the preferred
  // tone already had more.
  if (decreasingContrast) {
    nTone = foregroundTone(bgTone, nContrast);
    fTone = foregroundTone(bgTone, fContrast);
  }

  // Second round: push the farther one away; third: pull the nearer one back.
  if ((fTone - nTone) * expansionDir < delta) {
    // Example in dark with delta 10, nearer 95 and farther 97: the farther one wants 105 and is
    // clamped to 100, so the nearer one is pulled back to 90.
    fTone = std::clamp(nTone + delta * expansionDir, 0.0, 100.0);
    if ((fTone - nTone) * expansionDir < delta) {
      nTone = std::clamp(fTone - delta * expansionDir, 0.0, 100.0);
    }
  }

  // Tones 50–59 are too light for light text and too dark for dark text: step out of them.
  auto moveBothOutOfAwkwardZone = [&] {
    if (expansionDir > 0) {
      nTone = 60;
      fTone = std::max(fTone, nTone + delta * expansionDir);
    } else {
      nTone = 49;
      fTone = std::min(fTone, nTone + delta * expansionDir);
    }
  };
  if (50 <= nTone && nTone < 60) {
    moveBothOutOfAwkwardZone();
  } else if (50 <= fTone && fTone < 60) {
    if (pair.stayTogether) {
      moveBothOutOfAwkwardZone();
    } else {
      // This moves the farther tone further from the nearer one, so the gap only widens and the
      // nearer one can stay.
      fTone = expansionDir > 0 ? 60 : 49;
    }
  }
  return amNearer ? nTone : fTone;
}

double resolveSingleTone(const DynamicColor& self, const DynamicScheme& scheme) {
  double answer = self.tone(scheme);
  if (self.background == nullptr) return answer;

  const bool decreasingContrast = scheme.contrastLevel < 0;
  const double bgTone = resolveTone(self.background(scheme), scheme);
  // A role with a background must also have a contrast curve, since it is read here without a
  // check.
  const double desiredRatio = self.contrastCurve->get(scheme.contrastLevel);
  if (contrast::ratioOfTones(bgTone, answer) < desiredRatio) {
    answer = foregroundTone(bgTone, desiredRatio);
  }
  if (decreasingContrast) answer = foregroundTone(bgTone, desiredRatio);

  if (self.isBackground && 50 <= answer && answer < 60) {
    answer = contrast::ratioOfTones(49, bgTone) >= desiredRatio ? 49 : 60;
  }

  if (!self.secondBackground) return answer;

  // Text over two backgrounds (a fixed role and its dim variant) must read on both.
  const double bgTone1 = bgTone;
  const double bgTone2 = resolveTone(*self.secondBackground, scheme);
  const double upper = std::max(bgTone1, bgTone2);
  const double lower = std::min(bgTone1, bgTone2);
  if (contrast::ratioOfTones(upper, answer) >= desiredRatio &&
      contrast::ratioOfTones(lower, answer) >= desiredRatio) {
    return answer;
  }
  const double lightOption = contrast::lighter(upper, desiredRatio);
  const double darkOption = contrast::darker(lower, desiredRatio);
  std::vector<double> available;
  // -1 means that no tone on that side reaches the ratio.
  if (lightOption != -1) available.push_back(lightOption);
  if (darkOption != -1) available.push_back(darkOption);
  if (tonePrefersLightForeground(bgTone1) || tonePrefersLightForeground(bgTone2)) {
    return lightOption < 0 ? 100 : lightOption;
  }
  // A single reachable tone is used even if it is the light one; with both the dark one wins, and
  // with neither the answer is 0.
  if (available.size() == 1) return available[0];
  return darkOption < 0 ? 0 : darkOption;
}

}  // namespace

// Levels outside -1 to 1 are held at the ends. For the curve 4.5, 7, 11, 21, level 0.25 is halfway
// from 7 to 11 and gives 9.
double ContrastCurve::get(double contrastLevel) const {
  if (contrastLevel <= -1.0) return low;
  if (contrastLevel < 0.0) return color::lerp(low, normal, contrastLevel + 1.0);
  if (contrastLevel < 0.5) return color::lerp(normal, medium, contrastLevel / 0.5);
  if (contrastLevel < 1.0) return color::lerp(medium, high, (contrastLevel - 0.5) / 0.5);
  return high;
}

double foregroundTone(double backgroundTone, double ratio) {
  const double lighterTone = contrast::lighterUnsafe(backgroundTone, ratio);
  const double darkerTone = contrast::darkerUnsafe(backgroundTone, ratio);
  const double lighterRatio = contrast::ratioOfTones(lighterTone, backgroundTone);
  const double darkerRatio = contrast::ratioOfTones(darkerTone, backgroundTone);
  if (tonePrefersLightForeground(backgroundTone)) {
    // When both sides miss the ratio by nearly the same amount, the light tone is kept: with 7
    // wanted, 4.45 light against 4.5 dark still gives light.
    const bool negligibleDifference =
        std::fabs(lighterRatio - darkerRatio) < 0.1 && lighterRatio < ratio && darkerRatio < ratio;
    return lighterRatio >= ratio || lighterRatio >= darkerRatio || negligibleDifference
               ? lighterTone
               : darkerTone;
  }
  return darkerRatio >= ratio || darkerRatio >= lighterRatio ? darkerTone : lighterTone;
}

double resolveTone(ColorRole role, const DynamicScheme& scheme) {
  const DynamicColor& color = dynamicColor(role);
  return color.toneDeltaPair ? resolvePairTone(color, scheme) : resolveSingleTone(color, scheme);
}

Argb resolveArgb(ColorRole role, const DynamicScheme& scheme) {
  return scheme.palette(dynamicColor(role).palette).tone(resolveTone(role, scheme));
}

}  // namespace vv
