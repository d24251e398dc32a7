#pragma once
// The Material 3 type scale: fifteen text roles with size, line height, weight and tracking in
// logical pixels. Fonts come from the desktop; only the metrics are ours.

#include <array>
#include <string_view>

namespace vv {

enum class TextRole {
  displayLarge,
  displayMedium,
  displaySmall,
  headlineLarge,
  headlineMedium,
  headlineSmall,
  titleLarge,
  titleMedium,
  titleSmall,
  bodyLarge,
  bodyMedium,
  bodySmall,
  labelLarge,
  labelMedium,
  labelSmall,
};

inline constexpr std::array<TextRole, 15> kAllTextRoles = {
    TextRole::displayLarge,  TextRole::displayMedium,  TextRole::displaySmall,
    TextRole::headlineLarge, TextRole::headlineMedium, TextRole::headlineSmall,
    TextRole::titleLarge,    TextRole::titleMedium,    TextRole::titleSmall,
    TextRole::bodyLarge,     TextRole::bodyMedium,     TextRole::bodySmall,
    TextRole::labelLarge,    TextRole::labelMedium,    TextRole::labelSmall,
};

struct TextStyleSpec {
  double fontSize;       // px
  double lineHeight;     // px
  int fontWeight;        // 100–900
  double letterSpacing;  // px
};

// Size, weight and spacing of a role in the default type scale.
TextStyleSpec textStyleSpec(TextRole role);

// The CSS class of a role, e.g. "headline-medium" (see app/theme/gtk/theme_css_classes.h).
std::string_view textRoleCssClass(TextRole role);

}  // namespace vv
