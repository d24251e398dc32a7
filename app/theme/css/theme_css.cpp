/*
 * Builds a theme's style sheet as one string: a header comment, a run of @define-color lines, then
 * the text of appStyleSheet(). The role names come from cssColorName(), so the list follows
 * kAllColorRoles, while the derived names and the desktop names are written out by hand. All
 * values come from the theme passed in and no state is kept between calls.
 */
#include "app/theme/css/theme_css.h"

#include <cctype>

#include "app/theme/css/app_style_sheet.h"

namespace vv {
namespace {

void defineColor(std::string& css, std::string_view name, Argb color) {
  css += "@define-color ";
  css += name;
  css += ' ';
  css += cssColor(color);
  css += ";\n";
}

}  // namespace

std::string cssColorName(ColorRole role) {
  std::string result;
  for (char c : colorRoleName(role)) {
    // The casts matter because std::isupper and std::tolower are undefined for negative char
    // values. Each capital gets its own underscore, so "onPrimary" gives "on_primary" and two
    // capitals in a row would give two underscores.
    if (std::isupper(static_cast<unsigned char>(c))) {
      result += '_';
      result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      result += c;
    }
  }
  return result;
}

std::string themeCss(const AppTheme& theme) {
  const ColorScheme& scheme = theme.colorScheme;
  std::string css = "/* Generated from the seed " + hexRgb(theme.seedColor) + ", " +
                    (isDark(theme.brightness) ? "dark" : "light") + " */\n";
  for (ColorRole role : kAllColorRoles) defineColor(css, cssColorName(role), scheme.get(role));
  defineColor(css, "hint_text", theme.inputDecoration.hintColor);
  // The disabled colours are no roles of their own: they are onSurface at the opacity held in
  // theme.states, so they follow the scheme's brightness.
  defineColor(css, "disabled_content", withOpacity(scheme.onSurface, theme.states.disabledContent));
  defineColor(css, "disabled_container",
              withOpacity(scheme.onSurface, theme.states.disabledContainer));

  // The names desktop themes and older custom CSS use.
  defineColor(css, "theme_bg_color", scheme.surface);
  defineColor(css, "theme_fg_color", scheme.onSurface);
  defineColor(css, "theme_base_color", scheme.surface);
  defineColor(css, "theme_text_color", scheme.onSurface);
  defineColor(css, "theme_selected_bg_color", scheme.primary);
  defineColor(css, "theme_selected_fg_color", scheme.onPrimary);
  defineColor(css, "theme_unfocused_bg_color", scheme.surface);
  defineColor(css, "theme_unfocused_fg_color", scheme.onSurface);
  defineColor(css, "theme_unfocused_base_color", scheme.surface);
  defineColor(css, "theme_unfocused_text_color", scheme.onSurface);
  defineColor(css, "theme_unfocused_selected_bg_color", scheme.primary);
  defineColor(css, "theme_unfocused_selected_fg_color", scheme.onPrimary);
  defineColor(css, "insensitive_bg_color", scheme.surface);
  defineColor(css, "insensitive_fg_color",
              withOpacity(scheme.onSurface, theme.states.disabledContent));
  defineColor(css, "insensitive_base_color", scheme.surface);
  defineColor(css, "borders", scheme.outlineVariant);
  defineColor(css, "unfocused_borders", scheme.outlineVariant);
  defineColor(css, "error_color", scheme.error);
  defineColor(css, "warning_color", scheme.tertiary);
  defineColor(css, "success_color", scheme.tertiary);
  css += appStyleSheet();
  return css;
}

}  // namespace vv
