#pragma once
// Highlighted spans as Pango markup, for labels that show a list text with the occurrences of a
// filter query highlighted.

#include <cstdint>
#include <string>
#include <vector>

#include "app/controllers/search/list_text_filter.h"

namespace vv {

// The highlight style of search matches: bold text on a background, colours as opaque ARGB
// (0xAARRGGBB) from the theme's scheme (secondary container and its "on" colour).
struct SearchHighlightColors {
  std::uint32_t background = 0xFFFFFFFF;
  std::uint32_t foreground = 0xFF000000;
  bool operator==(const SearchHighlightColors&) const = default;
};

// Escaped text; highlighted spans wrapped in a span with the colours and bold weight. Plain spans
// carry no attributes, so they take the label's own style.
std::string highlightedMarkup(const std::vector<HighlightedSpan>& spans,
                              const SearchHighlightColors& colors);

}  // namespace vv
