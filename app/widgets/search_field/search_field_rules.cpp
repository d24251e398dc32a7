/*
 * Derives the match counter's text and the arrows' enabling from optional values; for the arrows,
 * an override beats the computed answer.
 */
#include "app/widgets/search_field/search_field_rules.h"

namespace vv {

std::optional<std::string> searchFieldCounterText(bool textEmpty, std::optional<int> currentIndex,
                                                  std::optional<int> resultCount) {
  if (textEmpty || !resultCount || *resultCount < 1) return std::nullopt;
  if (!currentIndex) return std::to_string(*resultCount);
  // The index is 0-based, the display 1-based: index 2 of 7 reads "3 / 7".
  return std::to_string(*currentIndex + 1) + " / " + std::to_string(*resultCount);
}

bool searchFieldPreviousEnabled(std::optional<int> currentIndex, std::optional<bool> override) {
  if (override) return *override;
  return !currentIndex || *currentIndex > 0;
}

bool searchFieldNextEnabled(std::optional<int> currentIndex, std::optional<int> resultCount,
                            std::optional<bool> override) {
  if (override) return *override;
  // Unknown values leave the arrow enabled. With 3 results, index 1 gives 2 < 3 and stays enabled,
  // while index 2, the last match, disables it.
  return !currentIndex || !resultCount || *currentIndex + 1 < *resultCount;
}

}  // namespace vv
