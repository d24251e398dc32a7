/*
 * Filters and highlights list texts by comparing folded forms of text and query, so both functions
 * agree on what matches.
 */
#include "app/controllers/search/list_text_filter.h"

#include "app/controllers/search/regex_text.h"
#include "app/controllers/search/text_folding.h"
#include "app/controllers/search/utf16.h"

namespace vv {
namespace {

std::u16string foldedQuery(std::string_view query) {
  const std::u16string q = toUtf16(query);
  return foldText(trimWhiteSpace(q)).text;
}

}  // namespace

bool searchTextMatches(std::string_view text, std::string_view query) {
  const std::u16string q = foldedQuery(query);
  // A query of white space alone trims to nothing and matches every text.
  if (q.empty()) return true;
  return foldText(toUtf16(text)).text.find(q) != std::u16string::npos;
}

std::vector<HighlightedSpan> buildHighlightedSpans(std::string_view query, std::string_view text) {
  const std::u16string q = foldedQuery(query);
  if (q.empty()) return {{std::string(text), false}};

  const std::u16string source = toUtf16(text);
  const FoldedText folded = foldText(source);
  std::vector<HighlightedSpan> spans;
  auto append = [&](size_t from, size_t to, bool highlighted) {
    spans.push_back({toUtf8(std::u16string_view(source).substr(from, to - from)), highlighted});
  };
  size_t position = 0;
  size_t last = 0;
  for (size_t i; (i = folded.text.find(q, position)) != std::u16string::npos;) {
    // Continues after the match, so "aa" in "aaa" is highlighted once; the non-empty query
    // guarantees progress.
    position = i + q.size();
    // Folding can change lengths, so folded positions are mapped back to source ranges. With
    // unchanged lengths, "bc" in "abcabc" gives 1 to 3 and 4 to 6, with plain spans between.
    const size_t rangeStart = folded.starts[i];
    const size_t rangeEnd = folded.ends[position - 1];
    if (last < rangeStart) append(last, rangeStart, false);
    append(rangeStart, rangeEnd, true);
    last = rangeEnd;
  }
  if (last < source.size()) append(last, source.size(), false);
  return spans;
}

}  // namespace vv
