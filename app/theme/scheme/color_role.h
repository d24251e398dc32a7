/*
 * Expands one macro list into the role enumeration, the number of roles and an array of all roles,
 * so the three agree in count and order. Each helper macro is undefined right after its use,
 * because macros ignore namespaces and would leak into every includer. A role added to the list
 * also needs its own case in `define` (material_dynamic_colors.cpp), or it falls through to the
 * black fallback there.
 */
#pragma once
// The Material 3 colour roles, in one list that the role enumeration, the role names and the
// `ColorScheme` members are all generated from.

#include <array>
#include <cstddef>
#include <string_view>

// clang-format off
#define VV_COLOR_ROLES(X)                                                                          \
  X(primary) X(onPrimary) X(primaryContainer) X(onPrimaryContainer) X(inversePrimary)              \
  X(secondary) X(onSecondary) X(secondaryContainer) X(onSecondaryContainer)                        \
  X(tertiary) X(onTertiary) X(tertiaryContainer) X(onTertiaryContainer)                            \
  X(error) X(onError) X(errorContainer) X(onErrorContainer)                                        \
  X(background) X(onBackground)                                                                    \
  X(surface) X(onSurface) X(surfaceVariant) X(onSurfaceVariant)                                    \
  X(surfaceDim) X(surfaceBright)                                                                   \
  X(surfaceContainerLowest) X(surfaceContainerLow) X(surfaceContainer)                             \
  X(surfaceContainerHigh) X(surfaceContainerHighest)                                               \
  X(inverseSurface) X(inverseOnSurface)                                                            \
  X(outline) X(outlineVariant) X(shadow) X(scrim) X(surfaceTint)                                   \
  X(primaryFixed) X(primaryFixedDim) X(onPrimaryFixed) X(onPrimaryFixedVariant)                    \
  X(secondaryFixed) X(secondaryFixedDim) X(onSecondaryFixed) X(onSecondaryFixedVariant)            \
  X(tertiaryFixed) X(tertiaryFixedDim) X(onTertiaryFixed) X(onTertiaryFixedVariant)
// clang-format on

namespace vv {

// Values run from 0 in list order without gaps, so primary is 0 and onPrimary is 1. `dynamicColor`
// relies on this when it uses a role as an array index.
enum class ColorRole {
#define VV_ROLE_ENUMERATOR(name) name,
  VV_COLOR_ROLES(VV_ROLE_ENUMERATOR)
#undef VV_ROLE_ENUMERATOR
};

#define VV_ROLE_COUNT(name) +1
// Expands to 0 +1 +1 and so on, one +1 for each role in the list.
inline constexpr std::size_t kColorRoleCount = 0 VV_COLOR_ROLES(VV_ROLE_COUNT);
#undef VV_ROLE_COUNT

inline constexpr std::array<ColorRole, kColorRoleCount> kAllColorRoles = {
#define VV_ROLE_ITEM(name) ColorRole::name,
    VV_COLOR_ROLES(VV_ROLE_ITEM)
#undef VV_ROLE_ITEM
};

// The role's name as written in code, e.g. "surfaceContainerHigh".
std::string_view colorRoleName(ColorRole role);

}  // namespace vv
