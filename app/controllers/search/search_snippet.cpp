/*
 * Cuts the line around a match out of a longer text and prepares it for a result list. The offsets
 * are clamped, the line is bounded by the nearest line feeds and then by the side length, and only
 * then are the three parts cleaned for display, because cleaning changes lengths. A match from the
 * searcher first has its page offsets made relative to its context, and the finished parts can be
 * turned into markup.
 */
#include "app/controllers/search/search_snippet.h"

#include <algorithm>

#include "app/controllers/search/pdf_search_pattern.h"
#include "app/controllers/search/utf16.h"

namespace vv {
namespace {

constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kEllipsis = u'\u2026';

bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

SearchSnippet searchSnippet(std::u16string_view text, int start, int end) {
  const int length = static_cast<int>(text.size());
  start = std::clamp(start, 0, length);
  end = std::clamp(end, start, length);

  int lineStart = 0;
  // At 0 nothing precedes the match, and start - 1 would wrap round to a search of the whole text.
  if (start > 0) {
    const size_t feed = text.rfind(kLineFeed, static_cast<size_t>(start - 1));
    lineStart = feed == std::u16string_view::npos ? 0 : static_cast<int>(feed) + 1;
  }
  const bool cutBefore = start - lineStart > kSearchSnippetSideLength;
  if (cutBefore) {
    // With a start of 200 and a line from 51, the 149 units before the match exceed 80, so the
    // part begins at 120, or at 121 if unit 120 is the second half of a surrogate pair.
    lineStart = start - kSearchSnippetSideLength;
    if (lineStart < start && isLowSurrogate(text[lineStart])) ++lineStart;
  }

  const size_t feed = text.find(kLineFeed, static_cast<size_t>(end));
  int lineEnd = feed == std::u16string_view::npos ? length : static_cast<int>(feed);
  const bool cutAfter = lineEnd - end > kSearchSnippetSideLength;
  if (cutAfter) {
    lineEnd = end + kSearchSnippetSideLength;
    // A high surrogate as the last kept unit has lost its partner to the cut, so it is dropped
    // too.
    if (lineEnd > end && isHighSurrogate(text[lineEnd - 1])) --lineEnd;
  }

  SearchSnippet snippet;
  if (cutBefore) snippet.before.push_back(kEllipsis);
  snippet.before += pdfDisplayText(text.substr(lineStart, start - lineStart));
  snippet.match = pdfDisplayText(text.substr(start, end - start));
  snippet.after = pdfDisplayText(text.substr(end, lineEnd - end));
  if (cutAfter) snippet.after.push_back(kEllipsis);
  return snippet;
}

SearchSnippet searchResultSnippet(const PdfTextMatch& match) {
  return searchSnippet(match.context, match.start - match.contextStart,
                       match.end - match.contextStart);
}

std::string searchSnippetSpan(const SearchSnippet& snippet, const SearchHighlightColors& style) {
  return highlightedMarkup({{toUtf8(snippet.before), false},
                            {toUtf8(snippet.match), true},
                            {toUtf8(snippet.after), false}},
                           style);
}

}  // namespace vv
