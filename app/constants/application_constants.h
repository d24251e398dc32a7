#pragma once
// Application-wide text styles that several views share.

#include "app/controllers/search/highlighted_markup.h"
#include "app/theme/color/argb.h"
#include "app/theme/scheme/color_scheme.h"

namespace vv {

struct ApplicationConstants {
  // Matches in highlighted list texts: bold on-secondary-container on secondary-container.
  static SearchHighlightColors searchHighlightStyle(const ColorScheme& scheme);
  // Hint text of search fields: on-surface at 50 % opacity in light mode, 40 % in dark mode.
  static Argb searchHintStyle(const ColorScheme& scheme);
};

}  // namespace vv
