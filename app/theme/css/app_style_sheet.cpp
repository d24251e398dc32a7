// The body of the application style sheet: a Material 3 look for GTK 3 widgets, written against
// the named colours that theme_css.cpp defines for the current scheme. It sits above the desktop
// theme, so every property set here wins; what it does not set comes from that theme.
//
// State layers follow Material: hover mixes 8 % of the content colour into the container,
// focus and press 10 %; disabled content is on-surface at 38 %, disabled containers at 12 %.

#include "app/theme/css/app_style_sheet.h"

#include <string>

#include "app/theme/css/style_sheet_parts.h"

namespace vv {

std::string_view appStyleSheet() {
  static const std::string sheet = std::string(style_sheet::styleSheetBase()) +
                                   std::string(style_sheet::styleSheetControls()) +
                                   std::string(style_sheet::styleSheetContainers());
  return sheet;
}

}  // namespace vv
