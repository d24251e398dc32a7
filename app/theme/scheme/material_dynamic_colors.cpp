// The Material 3 colour roles for the tonal-spot scheme: palette, tone in light and dark, the
// background each must contrast with, and the contrast it needs.

#include <array>

#include "app/theme/scheme/dynamic_color.h"

namespace vv {
namespace {

using R = ColorRole;
using P = PaletteKind;
using S = const DynamicScheme&;

// Surfaces are judged against the surface that is furthest from them in tone.
ColorRole highestSurface(S s) {
  // At standard contrast this is tone 24 in dark and 87 in light. Among the surface, its dim and
  // bright forms and its containers, that is the one closest to the text's own tone, so text that
  // reads here reads on the others too.
  return s.isDark ? R::surfaceBright : R::surfaceDim;
}

// The four numbers are ratios at levels -1, 0, 0.5 and 1. 21 is black on white, the largest ratio
// there is, so on other backgrounds level 1 cannot be met in full and `foregroundTone` settles for
// the better of its two tones.
constexpr ContrastCurve kTextOnSurface{4.5, 7, 11, 21};
constexpr ContrastCurve kTextOnContainer{3, 4.5, 7, 11};
constexpr ContrastCurve kAccent{3, 4.5, 7, 7};
// Any tone meets a ratio of 1, so at standard contrast a container keeps its preferred tone. The
// demand starts above that: level 0.25 asks for 2.
constexpr ContrastCurve kContainer{1, 1, 3, 4.5};

// With `nearer`, the container is the one closer to the background in light and dark alike, and
// the accent is pushed away if they come within 10 tones.
constexpr ToneDeltaPair containerPair(R container, R accent) {
  return {container, accent, 10, TonePolarity::nearer, false};
}
// With `lighter`, the fixed role is the nearer one in light and its dim variant in dark, so the
// fixed role stays the lighter of the two in both. The last flag makes both leave tones 50 to 59
// together.
constexpr ToneDeltaPair fixedPair(R fixed, R fixedDim) {
  return {fixed, fixedDim, 10, TonePolarity::lighter, true};
}

// A surface-like role: no contrast requirement of its own.
DynamicColor surfaceRole(R role, P palette, double (*tone)(S), bool isBackground = true) {
  // With no background set, `resolveSingleTone` returns the tone function's value unchanged, so
  // the contrast level affects such a role only if that function reads it.
  return {.role = role, .palette = palette, .tone = tone, .isBackground = isBackground};
}

DynamicColor onRole(R role, P palette, double (*tone)(S), ColorRole (*background)(S),
                    ContrastCurve curve) {
  // Background and curve go together here because `resolveSingleTone` reads the curve whenever a
  // background is set.
  return {.role = role,
          .palette = palette,
          .tone = tone,
          .background = background,
          .contrastCurve = curve};
}

DynamicColor pairedRole(R role, P palette, double (*tone)(S), ContrastCurve curve,
                        ToneDeltaPair pair) {
  // `resolvePairTone` takes the background from whichever partner is being resolved. Both partners
  // must therefore share one, or they would solve for different tone pairs.
  return {.role = role,
          .palette = palette,
          .tone = tone,
          .isBackground = true,
          .background = highestSurface,
          .contrastCurve = curve,
          .toneDeltaPair = pair};
}

// Text on a fixed role must read on both the fixed colour and its dim variant.
DynamicColor onFixedRole(R role, P palette, double (*tone)(S), ColorRole (*fixedDim)(S), R fixed,
                         ContrastCurve curve) {
  return {.role = role,
          .palette = palette,
          .tone = tone,
          .background = fixedDim,
          .secondBackground = fixed,
          .contrastCurve = curve};
}

// The tone and background lambdas become plain function pointers, so they cannot capture anything
// and must take all they need from the scheme. Leaving out a default case lets compilers warn when
// a listed role has no case.
DynamicColor define(ColorRole role) {
  switch (role) {
    case R::background:
      return surfaceRole(role, P::neutral, [](S s) { return s.isDark ? 6.0 : 98.0; });
    case R::onBackground:
      return onRole(
          role, P::neutral, [](S s) { return s.isDark ? 90.0 : 10.0; },
          [](S) { return R::background; }, ContrastCurve{3, 3, 4.5, 7});
    case R::surface:
      return surfaceRole(role, P::neutral, [](S s) { return s.isDark ? 6.0 : 98.0; });
    case R::surfaceDim:
      return surfaceRole(role, P::neutral, [](S s) {
        // `ContrastCurve` holds tones here, not ratios, and is used only to interpolate by
        // contrast level: level 0.25 gives 83.5, halfway from 87 to 80.
        return s.isDark ? 6.0 : ContrastCurve{87, 87, 80, 75}.get(s.contrastLevel);
      });
    case R::surfaceBright:
      return surfaceRole(role, P::neutral, [](S s) {
        return s.isDark ? ContrastCurve{24, 24, 29, 34}.get(s.contrastLevel) : 98.0;
      });
    case R::surfaceContainerLowest:
      return surfaceRole(role, P::neutral, [](S s) {
        return s.isDark ? ContrastCurve{4, 4, 2, 0}.get(s.contrastLevel) : 100.0;
      });
    // From here to surfaceContainerHighest the tones step away from the plain surface: 10, 12, 17,
    // 22 in dark and 96, 94, 92, 90 in light. At level 1 the steps spread to 12, 20, 25, 30 and
    // 95, 90, 85, 80. Keep that order when changing a value.
    case R::surfaceContainerLow:
      return surfaceRole(role, P::neutral, [](S s) {
        return s.isDark ? ContrastCurve{10, 10, 11, 12}.get(s.contrastLevel)
                        : ContrastCurve{96, 96, 96, 95}.get(s.contrastLevel);
      });
    case R::surfaceContainer:
      return surfaceRole(role, P::neutral, [](S s) {
        return s.isDark ? ContrastCurve{12, 12, 16, 20}.get(s.contrastLevel)
                        : ContrastCurve{94, 94, 92, 90}.get(s.contrastLevel);
      });
    case R::surfaceContainerHigh:
      return surfaceRole(role, P::neutral, [](S s) {
        return s.isDark ? ContrastCurve{17, 17, 21, 25}.get(s.contrastLevel)
                        : ContrastCurve{92, 92, 88, 85}.get(s.contrastLevel);
      });
    case R::surfaceContainerHighest:
      return surfaceRole(role, P::neutral, [](S s) {
        return s.isDark ? ContrastCurve{22, 22, 26, 30}.get(s.contrastLevel)
                        : ContrastCurve{90, 90, 84, 80}.get(s.contrastLevel);
      });
    case R::onSurface:
      return onRole(
          role, P::neutral, [](S s) { return s.isDark ? 90.0 : 10.0; }, highestSurface,
          kTextOnSurface);
    case R::surfaceVariant:
      return surfaceRole(role, P::neutralVariant, [](S s) { return s.isDark ? 30.0 : 90.0; });
    case R::onSurfaceVariant:
      return onRole(
          role, P::neutralVariant, [](S s) { return s.isDark ? 80.0 : 30.0; }, highestSurface,
          ContrastCurve{3, 4.5, 7, 11});
    case R::inverseSurface:
      // The false flag does not alter the tone, since `resolveSingleTone` returns before reading
      // it when a role has no background.
      return surfaceRole(
          role, P::neutral, [](S s) { return s.isDark ? 90.0 : 20.0; }, false);
    case R::inverseOnSurface:
      return onRole(
          role, P::neutral, [](S s) { return s.isDark ? 20.0 : 95.0; },
          [](S) { return R::inverseSurface; }, kTextOnSurface);
    case R::outline:
      return onRole(
          role, P::neutralVariant, [](S s) { return s.isDark ? 60.0 : 50.0; }, highestSurface,
          ContrastCurve{1.5, 3, 4.5, 7});
    // The curve asks only for a ratio of 1 at standard contrast, so this line stays faint at 30 or
    // 80, while outline must reach 3.
    case R::outlineVariant:
      return onRole(
          role, P::neutralVariant, [](S s) { return s.isDark ? 30.0 : 80.0; }, highestSurface,
          kContainer);
    case R::shadow:
    case R::scrim:
      return surfaceRole(
          role, P::neutral, [](S) { return 0.0; }, false);
    // Has primary's preferred tones but no contrast rule or pair, so the two can differ once the
    // contrast level moves primary.
    case R::surfaceTint:
      return surfaceRole(role, P::primary, [](S s) { return s.isDark ? 80.0 : 40.0; });

    case R::primary:
      // In light, tone 40 on the surface tone 87 has a ratio of about 4.6, enough for the 4.5
      // needed, and it is 50 tones from the container, so primary stays at 40.
      return pairedRole(
          role, P::primary, [](S s) { return s.isDark ? 80.0 : 40.0; }, kAccent,
          containerPair(R::primaryContainer, R::primary));
    case R::onPrimary:
      // In light, white on tone 40 reaches only about 6.5 of the 7 asked for. No lighter tone
      // exists and black would give about 3.3, so the answer is still 100.
      return onRole(
          role, P::primary, [](S s) { return s.isDark ? 20.0 : 100.0; },
          [](S) { return R::primary; }, kTextOnSurface);
    case R::primaryContainer:
      return pairedRole(
          role, P::primary, [](S s) { return s.isDark ? 30.0 : 90.0; }, kContainer,
          containerPair(R::primaryContainer, R::primary));
    case R::onPrimaryContainer:
      return onRole(
          role, P::primary, [](S s) { return s.isDark ? 90.0 : 30.0; },
          [](S) { return R::primaryContainer; }, kTextOnContainer);
    case R::inversePrimary:
      // Sits on inverseSurface, so its tones are primary's swapped: 40 in dark, 80 in light.
      return onRole(
          role, P::primary, [](S s) { return s.isDark ? 40.0 : 80.0; },
          [](S) { return R::inverseSurface; }, kAccent);

    // The secondary, tertiary and error groups repeat the tones, curves and pairing of the primary
    // group, so matching roles resolve to the same tone and differ only in palette.
    case R::secondary:
      return pairedRole(
          role, P::secondary, [](S s) { return s.isDark ? 80.0 : 40.0; }, kAccent,
          containerPair(R::secondaryContainer, R::secondary));
    case R::onSecondary:
      return onRole(
          role, P::secondary, [](S s) { return s.isDark ? 20.0 : 100.0; },
          [](S) { return R::secondary; }, kTextOnSurface);
    case R::secondaryContainer:
      return pairedRole(
          role, P::secondary, [](S s) { return s.isDark ? 30.0 : 90.0; }, kContainer,
          containerPair(R::secondaryContainer, R::secondary));
    case R::onSecondaryContainer:
      return onRole(
          role, P::secondary, [](S s) { return s.isDark ? 90.0 : 30.0; },
          [](S) { return R::secondaryContainer; }, kTextOnContainer);

    case R::tertiary:
      return pairedRole(
          role, P::tertiary, [](S s) { return s.isDark ? 80.0 : 40.0; }, kAccent,
          containerPair(R::tertiaryContainer, R::tertiary));
    case R::onTertiary:
      return onRole(
          role, P::tertiary, [](S s) { return s.isDark ? 20.0 : 100.0; },
          [](S) { return R::tertiary; }, kTextOnSurface);
    case R::tertiaryContainer:
      return pairedRole(
          role, P::tertiary, [](S s) { return s.isDark ? 30.0 : 90.0; }, kContainer,
          containerPair(R::tertiaryContainer, R::tertiary));
    case R::onTertiaryContainer:
      return onRole(
          role, P::tertiary, [](S s) { return s.isDark ? 90.0 : 30.0; },
          [](S) { return R::tertiaryContainer; }, kTextOnContainer);

    case R::error:
      return pairedRole(
          role, P::error, [](S s) { return s.isDark ? 80.0 : 40.0; }, kAccent,
          containerPair(R::errorContainer, R::error));
    case R::onError:
      return onRole(
          role, P::error, [](S s) { return s.isDark ? 20.0 : 100.0; }, [](S) { return R::error; },
          kTextOnSurface);
    case R::errorContainer:
      return pairedRole(
          role, P::error, [](S s) { return s.isDark ? 30.0 : 90.0; }, kContainer,
          containerPair(R::errorContainer, R::error));
    case R::onErrorContainer:
      return onRole(
          role, P::error, [](S s) { return s.isDark ? 90.0 : 30.0; },
          [](S) { return R::errorContainer; }, kTextOnContainer);

    // Fixed roles keep their tones in light and dark.
    case R::primaryFixed:
      // The solver still checks these tones against the current surface. At standard contrast 90
      // and 80 pass unchanged, being exactly 10 apart, but higher levels ask for more contrast and
      // can move them differently in light and dark.
      return pairedRole(
          role, P::primary, [](S) { return 90.0; }, kContainer,
          fixedPair(R::primaryFixed, R::primaryFixedDim));
    case R::primaryFixedDim:
      return pairedRole(
          role, P::primary, [](S) { return 80.0; }, kContainer,
          fixedPair(R::primaryFixed, R::primaryFixedDim));
    case R::onPrimaryFixed:
      // Tone 10 is checked against the dim variant (80) first and then the fixed role (90), giving
      // about 10 and 13 where 7 is needed.
      return onFixedRole(
          role, P::primary, [](S) { return 10.0; }, [](S) { return R::primaryFixedDim; },
          R::primaryFixed, kTextOnSurface);
    case R::onPrimaryFixedVariant:
      // Tone 30 is softer than onPrimaryFixed and has the lower curve to match: about 5.5 on the
      // dim variant, where 4.5 is needed.
      return onFixedRole(
          role, P::primary, [](S) { return 30.0; }, [](S) { return R::primaryFixedDim; },
          R::primaryFixed, kTextOnContainer);
    case R::secondaryFixed:
      return pairedRole(
          role, P::secondary, [](S) { return 90.0; }, kContainer,
          fixedPair(R::secondaryFixed, R::secondaryFixedDim));
    case R::secondaryFixedDim:
      return pairedRole(
          role, P::secondary, [](S) { return 80.0; }, kContainer,
          fixedPair(R::secondaryFixed, R::secondaryFixedDim));
    case R::onSecondaryFixed:
      return onFixedRole(
          role, P::secondary, [](S) { return 10.0; }, [](S) { return R::secondaryFixedDim; },
          R::secondaryFixed, kTextOnSurface);
    case R::onSecondaryFixedVariant:
      return onFixedRole(
          role, P::secondary, [](S) { return 30.0; }, [](S) { return R::secondaryFixedDim; },
          R::secondaryFixed, kTextOnContainer);
    case R::tertiaryFixed:
      return pairedRole(
          role, P::tertiary, [](S) { return 90.0; }, kContainer,
          fixedPair(R::tertiaryFixed, R::tertiaryFixedDim));
    case R::tertiaryFixedDim:
      return pairedRole(
          role, P::tertiary, [](S) { return 80.0; }, kContainer,
          fixedPair(R::tertiaryFixed, R::tertiaryFixedDim));
    case R::onTertiaryFixed:
      return onFixedRole(
          role, P::tertiary, [](S) { return 10.0; }, [](S) { return R::tertiaryFixedDim; },
          R::tertiaryFixed, kTextOnSurface);
    case R::onTertiaryFixedVariant:
      return onFixedRole(
          role, P::tertiary, [](S) { return 30.0; }, [](S) { return R::tertiaryFixedDim; },
          R::tertiaryFixed, kTextOnContainer);
  }
  // Reached only for a value that is no enumerator or a role without a case above; gives black.
  return surfaceRole(role, P::neutral, [](S) { return 0.0; });
}

}  // namespace

// The table is built once, on the first call, and lives until the program ends, so callers may
// keep the reference. `define` must not call this function, because the table would still be under
// construction. The role must be a real enumerator, as the index is not checked.
const DynamicColor& dynamicColor(ColorRole role) {
  static const auto table = [] {
    std::array<DynamicColor, kAllColorRoles.size()> result{};
    for (ColorRole each : kAllColorRoles) result[static_cast<size_t>(each)] = define(each);
    return result;
  }();
  return table[static_cast<size_t>(role)];
}

// The names come from the same macro list as the enumerators, so a renamed role changes its name
// here too. The view refers to a string literal and stays valid; a value outside the enumeration
// gives an empty view.
std::string_view colorRoleName(ColorRole role) {
  switch (role) {
#define VV_ROLE_NAME(name) \
  case ColorRole::name:    \
    return #name;
    VV_COLOR_ROLES(VV_ROLE_NAME)
#undef VV_ROLE_NAME
  }
  return {};
}

}  // namespace vv
