#pragma once
// The static part of the application style sheet: rules for GTK widgets and for the classes of
// css_classes.h, written against the named colours of theme_css.h.

#include <string_view>

namespace vv {

std::string_view appStyleSheet();

}  // namespace vv
