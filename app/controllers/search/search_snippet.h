#pragma once
// The line of a search match as a result list shows it: the text before the match, the match and
// the text after it, cut to 80 UTF-16 code units on each side and marked "…" where cut. Shared by
// the PDF and the web search tabs.

#include <string>

#include "app/controllers/search/highlighted_markup.h"
#include "pdf/api/pdf_text_searcher.h"

namespace vv {

struct SearchSnippet {
  std::u16string before;
  std::u16string match;
  std::u16string after;
  bool operator==(const SearchSnippet&) const = default;
};

// Code units kept on each side of a match before the line is cut.
inline constexpr int kSearchSnippetSideLength = 80;

// The line of `text` around [start, end) (UTF-16 offsets, clamped into the text), never splitting
// a surrogate pair where it cuts; each part in display form (see pdfDisplayText).
SearchSnippet searchSnippet(std::u16string_view text, int start, int end);

// The snippet of a match within its context.
SearchSnippet searchResultSnippet(const PdfTextMatch& match);

// Pango markup of the snippet: the match in the highlight colours and bold, the rest plain.
std::string searchSnippetSpan(const SearchSnippet& snippet, const SearchHighlightColors& style);

}  // namespace vv
