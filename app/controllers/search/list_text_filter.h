#pragma once
// Filtering and highlighting of list texts (settings, keyboard shortcuts, library licences) by an
// accent- and case-insensitive query. Texts are UTF-8, as the views hold them.

#include <string>
#include <string_view>
#include <vector>

namespace vv {

// Whether `text` contains the query after folding both; a query that is empty after trimming and
// folding matches every text.
bool searchTextMatches(std::string_view text, std::string_view query);

// A piece of a text, highlighted where it is an occurrence of the query.
struct HighlightedSpan {
  std::string text;  // UTF-8
  bool highlighted = false;
  bool operator==(const HighlightedSpan&) const = default;
};

// Spans that together spell `text`, in order, with the non-overlapping occurrences of the folded
// query highlighted; an occurrence reaches over the combining marks of its last character. A
// blank query gives one plain span of the whole text.
std::vector<HighlightedSpan> buildHighlightedSpans(std::string_view query, std::string_view text);

}  // namespace vv
