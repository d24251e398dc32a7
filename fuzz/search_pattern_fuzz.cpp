// The search pattern compilers for PDF and web page text, compiled by the engine's
// `CompiledTextPattern`, run over a page text, and the matches with their context as the search
// results list shows them (`findPageMatches`). Input: UTF-16LE query, U+FFFF, UTF-16LE page text
// (lone surrogates and the extraction's marker codes included).

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/controllers/search/pdf_search_pattern.h"
#include "app/controllers/search/regex_text.h"
#include "app/controllers/search/web_search_pattern.h"
#include "fuzz/fuzz_support.h"
#include "pdf/api/pdf_page_text.h"
#include "pdf/engine/search/compiled_text_pattern.h"
#include "pdf/engine/search/page_matches.h"

namespace {

using vv::CompiledTextPattern;
using vv::PdfTextSearcher;
using vv::TextRange;
using vv::TextSearchPattern;

bool isLead(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool isTrail(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// A pattern the program builds from a query must compile, whatever the query.
CompiledTextPattern compile(const TextSearchPattern& pattern) {
  try {
    return CompiledTextPattern(pattern);
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "%s\n", error.what());
    VV_FUZZ_CHECK(!"a generated pattern does not compile");
    throw;
  }
}

// Ordered, non-empty, non-overlapping ranges inside the text.
void checkRanges(const std::vector<TextRange>& ranges, size_t length) {
  int previousEnd = 0;
  for (const auto& range : ranges) {
    VV_FUZZ_CHECK(range.start >= previousEnd);
    VV_FUZZ_CHECK(range.end > range.start);
    VV_FUZZ_CHECK(static_cast<size_t>(range.end) <= length);
    previousEnd = range.end;
  }
}

// A page whose boxes follow the text: lines of 40 code units, empty boxes for line feeds and the
// hyphenation marker.
vv::PdfPageText pageOf(const std::u16string& text) {
  vv::PdfPageText page;
  page.text = text;
  page.boxes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const double x = static_cast<double>(i % 40) * 6.0;
    const double y = static_cast<double>(i / 40) * 14.0;
    const bool empty = text[i] == u'\n' || text[i] == vv::kPdfHyphenJoin;
    page.boxes.push_back(vv::Rect{x, y, empty ? 0.0 : 6.0, empty ? 0.0 : 12.0});
  }
  return page;
}

void checkPageMatches(const std::u16string& text, const CompiledTextPattern& pattern) {
  const auto ranges = pattern.findAll(text);
  checkRanges(ranges, text.size());
  const auto matches = vv::findPageMatches(3, pageOf(text), pattern);
  VV_FUZZ_CHECK(matches.size() == ranges.size());
  for (size_t i = 0; i < matches.size(); ++i) {
    const auto& match = matches[i];
    VV_FUZZ_CHECK(match.pageNumber == 3);
    VV_FUZZ_CHECK(match.start == ranges[i].start && match.end == ranges[i].end);
    // The context holds the match, at most kContextLength units on either side, and is the page
    // text there.
    const int contextEnd = match.contextStart + static_cast<int>(match.context.size());
    VV_FUZZ_CHECK(match.contextStart >= 0 && match.contextStart <= match.start);
    VV_FUZZ_CHECK(contextEnd >= match.end && static_cast<size_t>(contextEnd) <= text.size());
    VV_FUZZ_CHECK(match.start - match.contextStart <= PdfTextSearcher::kContextLength);
    VV_FUZZ_CHECK(contextEnd - match.end <= PdfTextSearcher::kContextLength);
    VV_FUZZ_CHECK(match.context == text.substr(match.contextStart, match.context.size()));
    // The context never splits a surrogate pair outside the match.
    if (match.contextStart > 0 && match.contextStart < match.start)
      VV_FUZZ_CHECK(!(isLead(text[match.contextStart - 1]) && isTrail(text[match.contextStart])));
    if (contextEnd > match.end && static_cast<size_t>(contextEnd) < text.size())
      VV_FUZZ_CHECK(!(isLead(text[contextEnd - 1]) && isTrail(text[contextEnd])));
    VV_FUZZ_CHECK(match.rects.size() <= static_cast<size_t>(match.end - match.start));
  }
}

bool hasLoneSurrogates(std::u16string_view text) {
  bool lone = false;
  vv::forEachCodePoint(text, [&](char32_t c, size_t, size_t) {
    if (c >= 0xD800 && c <= 0xDFFF) lone = true;
  });
  return lone;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string input = vv::fuzz::asUtf16(vv::fuzz::asText(data, size));
  const size_t separator = input.find(u'\uFFFF');
  const std::u16string query = input.substr(0, separator);
  const std::u16string text =
      separator == std::u16string::npos ? std::u16string() : input.substr(separator + 1);

  // PDF: a case-insensitive expression for any non-empty query.
  const TextSearchPattern pdf = vv::pdfSearchPattern(query);
  VV_FUZZ_CHECK(pdf.isRegex && pdf.caseInsensitive);
  VV_FUZZ_CHECK(pdf.isEmpty() == query.empty());
  const CompiledTextPattern pdfCompiled = compile(pdf);
  checkPageMatches(text, pdfCompiled);
  // A query typed as the page shows it finds that text. Queries with lone surrogates are left
  // out: ICU matches by code point, and a lone half may join its neighbour.
  if (!query.empty() && !hasLoneSurrogates(query)) {
    const auto self = pdfCompiled.findAll(query);
    VV_FUZZ_CHECK(self.size() == 1 && self[0].start == 0 &&
                  static_cast<size_t>(self[0].end) == query.size());
  }

  // The page text as the results list shows it: no markers, the font codes spelled out.
  const std::u16string display = vv::pdfDisplayText(text);
  VV_FUZZ_CHECK(display.find(u'\u0002') == std::u16string::npos);
  VV_FUZZ_CHECK(display.find(u'\uFFFE') == std::u16string::npos);
  VV_FUZZ_CHECK(display.size() <= 2 * text.size());

  // Web: none exactly when the trimmed query is empty.
  const auto web = vv::webSearchPattern(query);
  VV_FUZZ_CHECK(web.has_value() == !vv::trimWhiteSpace(query).empty());
  if (web) {
    VV_FUZZ_CHECK(web->isRegex && web->caseInsensitive);
    const CompiledTextPattern webCompiled = compile(*web);
    checkPageMatches(text, webCompiled);
    // It finds the text it was typed from, less the invisible characters it skips (between
    // two blanks one would split the run of white space the pattern takes as one).
    std::u16string visible;
    vv::forEachCodePoint(query, [&](char32_t c, size_t start, size_t end) {
      if (c != 0x00AD && c != 0x200B && c != 0x200C && c != 0x200D && c != 0x2060)
        visible += query.substr(start, end - start);
    });
    if (!web->isEmpty() && !hasLoneSurrogates(query))
      VV_FUZZ_CHECK(!webCompiled.findAll(visible).empty());
  }

  // The literal pattern the engine is also given.
  checkPageMatches(text, compile(TextSearchPattern::literal(query)));
  return 0;
}
