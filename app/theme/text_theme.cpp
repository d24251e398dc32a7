/*
 * Two lookups turn a text role into its metrics and into its CSS class name. Neither switch has a
 * default label, so a compiler that warns about unhandled enumerators points at a role added to
 * the enum but not here. A value outside the enum falls out of both switches and is treated as
 * bodyMedium, so metrics and class still agree.
 */
#include "app/theme/text_theme.h"

namespace vv {

// The values stand in the order size, line height, weight, letter spacing: titleMedium is 16 px
// text on a 24 px line, weight 500, tracked by 0.15 px.
TextStyleSpec textStyleSpec(TextRole role) {
  switch (role) {
    case TextRole::displayLarge:
      return {57, 64, 400, -0.25};
    case TextRole::displayMedium:
      return {45, 52, 400, 0};
    case TextRole::displaySmall:
      return {36, 44, 400, 0};
    case TextRole::headlineLarge:
      return {32, 40, 400, 0};
    case TextRole::headlineMedium:
      return {28, 36, 400, 0};
    case TextRole::headlineSmall:
      return {24, 32, 400, 0};
    case TextRole::titleLarge:
      return {22, 28, 400, 0};
    case TextRole::titleMedium:
      return {16, 24, 500, 0.15};
    case TextRole::titleSmall:
      return {14, 20, 500, 0.1};
    case TextRole::bodyLarge:
      return {16, 24, 400, 0.5};
    case TextRole::bodyMedium:
      return {14, 20, 400, 0.25};
    case TextRole::bodySmall:
      return {12, 16, 400, 0.4};
    case TextRole::labelLarge:
      return {14, 20, 500, 0.1};
    case TextRole::labelMedium:
      return {12, 16, 500, 0.5};
    case TextRole::labelSmall:
      return {11, 16, 500, 0.5};
  }
  // Repeats the bodyMedium row; change both together.
  return {14, 20, 400, 0.25};
}

// The view points at a string literal, so callers may keep it.
std::string_view textRoleCssClass(TextRole role) {
  switch (role) {
    case TextRole::displayLarge:
      return "display-large";
    case TextRole::displayMedium:
      return "display-medium";
    case TextRole::displaySmall:
      return "display-small";
    case TextRole::headlineLarge:
      return "headline-large";
    case TextRole::headlineMedium:
      return "headline-medium";
    case TextRole::headlineSmall:
      return "headline-small";
    case TextRole::titleLarge:
      return "title-large";
    case TextRole::titleMedium:
      return "title-medium";
    case TextRole::titleSmall:
      return "title-small";
    case TextRole::bodyLarge:
      return "body-large";
    case TextRole::bodyMedium:
      return "body-medium";
    case TextRole::bodySmall:
      return "body-small";
    case TextRole::labelLarge:
      return "label-large";
    case TextRole::labelMedium:
      return "label-medium";
    case TextRole::labelSmall:
      return "label-small";
  }
  return "body-medium";
}

}  // namespace vv
