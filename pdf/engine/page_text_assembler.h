#pragma once
// Turns the characters of a page, line by line, into the page text the searcher reads: UTF-16
// with one box per code unit, lines joined by "\n", words hyphenated at a line end rejoined
// through kPdfHyphenJoin. MuPDF-free, so the rules are testable on their own.

#include <vector>

#include "base/geometry.h"
#include "pdf/api/pdf_page_text.h"

namespace vv {

struct TextGlyph {
  char32_t codePoint = 0;
  Rect box;  // page space
};

using TextLineGlyphs = std::vector<TextGlyph>;

// Lines in reading order; empty lines are skipped.
PdfPageText assemblePageText(const std::vector<TextLineGlyphs>& lines);

}  // namespace vv
