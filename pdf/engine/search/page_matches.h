#pragma once
// The matches of a pattern on one page: offsets, context and the boxes they cover.

#include <vector>

#include "pdf/api/pdf_page_text.h"
#include "pdf/api/pdf_text_searcher.h"
#include "pdf/engine/search/compiled_text_pattern.h"

namespace vv {

// Every occurrence of `pattern` in the page text, in order, each with up to
// `PdfTextSearcher::kContextLength` code units of context on either side (never splitting a
// surrogate pair) and its boxes merged into one rectangle per line.
std::vector<PdfTextMatch> findPageMatches(int pageNumber, const PdfPageText& page,
                                          const CompiledTextPattern& pattern);

// The boxes of code units [start, end) merged line by line; empty boxes (line feeds, markers) are
// left out.
std::vector<Rect> mergeLineBoxes(const std::vector<Rect>& boxes, int start, int end);

}  // namespace vv
