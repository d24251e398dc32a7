#pragma once
// What the search field shows around its text (GTK-free): the match counter and whether the
// Previous Match and Next Match buttons can act.

#include <optional>
#include <string>

namespace vv {

// "n" or "i / n" (i counted from 1), shown only while there is text and at least one result.
std::optional<std::string> searchFieldCounterText(bool textEmpty, std::optional<int> currentIndex,
                                                  std::optional<int> resultCount);

// `override` when given; else enabled without a current index or above the first match.
bool searchFieldPreviousEnabled(std::optional<int> currentIndex, std::optional<bool> override);

// `override` when given; else enabled unless both are known and the current match is the last.
bool searchFieldNextEnabled(std::optional<int> currentIndex, std::optional<int> resultCount,
                            std::optional<bool> override);

}  // namespace vv
