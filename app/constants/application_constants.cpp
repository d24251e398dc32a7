/*
 * Picks shared text colours from the scheme passed in and stores nothing, so callers must ask
 * again after the scheme changes.
 */
#include "app/constants/application_constants.h"

#include "app/theme/app_theme.h"

namespace vv {

SearchHighlightColors ApplicationConstants::searchHighlightStyle(const ColorScheme& scheme) {
  SearchHighlightColors colors;
  colors.background = scheme.secondaryContainer;
  colors.foreground = scheme.onSecondaryContainer;
  return colors;
}

Argb ApplicationConstants::searchHintStyle(const ColorScheme& scheme) {
  return hintTextColor(scheme);
}

}  // namespace vv
