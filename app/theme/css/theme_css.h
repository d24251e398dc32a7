#pragma once
// The complete GTK style sheet of a theme (GTK-free text): @define-color for every colour role
// of the scheme, the desktop theme's usual colour names mapped onto them, then the application
// style sheet. app/theme/gtk/theme_css_provider.h loads it.

#include <string>

#include "app/theme/app_theme.h"

namespace vv {

std::string themeCss(const AppTheme& theme);

// "surfaceContainerHigh" → "surface_container_high": the CSS colour name of a role.
std::string cssColorName(ColorRole role);

}  // namespace vv
