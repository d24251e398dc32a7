/*
 * Checks how a match is cut out of its text for display, and how the result becomes markup. A
 * snippet stays within the line of the match and keeps at most 80 UTF-16 units on each side, with
 * an ellipsis where text was dropped. Searching results go through searchResultSnippet first, then
 * searchSnippetSpan.
 */
#include "app/controllers/search/search_snippet.h"

#include <gtest/gtest.h>

#include <string>

namespace vv {
namespace {

const std::u16string kEllipsis = u"\u2026";

std::u16string repeat(char16_t unit, int count) { return std::u16string(count, unit); }

struct SnippetCase {
  const char* name;
  std::u16string text;
  // Offsets in UTF-16 units, with the end exclusive.
  int start, end;
  SearchSnippet expected;
};

TEST(SearchSnippet, CutsTheLineAroundTheMatch) {
  const std::u16string longLine = repeat(u'a', 150) + u"KEY" + repeat(u'b', 147);  // 300 units
  const std::u16string emoji = u"\U0001D11E";  // a surrogate pair (musical G clef)
  // 79 'x', then a pair straddling the 80-unit cut, then the match.
  const std::u16string pairAtCut = emoji + repeat(u'x', 79) + u"KEY";
  // The match ends at 3, so the cut falls at 83, between the two halves of the pair at 82 and 83.
  // It moves back to 82 and leaves 79 units.
  const std::u16string pairAtEnd = u"KEY" + repeat(u'y', 79) + emoji + u"z";
  // Offsets count raw units: "har", marker, "mony" spans 0 to 8 but shows seven letters. An end
  // before the start gives an empty match at the start.
  const SnippetCase cases[] = {
      {"match in the middle of a 300-unit line", longLine, 150, 153,
       {kEllipsis + repeat(u'a', 80), u"KEY", repeat(u'b', 80) + kEllipsis}},
      {"match at a line start", u"first line\nKEY rest", 11, 14, {u"", u"KEY", u" rest"}},
      {"match at the text start", u"KEY tail\nnext", 0, 3, {u"", u"KEY", u" tail"}},
      {"line feed just before the match", u"ab\nKEY", 3, 6, {u"", u"KEY", u""}},
      {"exactly 80 before is not cut", repeat(u'a', 80) + u"KEY", 80, 83,
       {repeat(u'a', 80), u"KEY", u""}},
      {"low surrogate at the cut moves forward", pairAtCut, 81, 84,
       {kEllipsis + repeat(u'x', 79), u"KEY", u""}},
      {"high surrogate at the cut moves back", pairAtEnd, 0, 3,
       {u"", u"KEY", repeat(u'y', 79) + kEllipsis}},
      {"offsets clamped into the text", u"abc", -4, 99, {u"", u"abc", u""}},
      {"end before start is an empty match", u"abcdef", 4, 2, {u"abcd", u"", u"ef"}},
      {"line-end hyphen markers become display text", u"har\u0002mony of \u0012nal", 0, 8,
       {u"", u"harmony", u" of final"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SearchSnippet snippet = searchSnippet(c.text, c.start, c.end);
    EXPECT_EQ(snippet.before, c.expected.before);
    EXPECT_EQ(snippet.match, c.expected.match);
    EXPECT_EQ(snippet.after, c.expected.after);
  }
}

TEST(SearchSnippet, ResultSnippetReadsTheMatchInItsContextAndSpansHighlightIt) {
  PdfTextMatch match;
  match.pageNumber = 4;
  match.contextStart = 100;
  match.context = u"chord <V7>\nresolves to I";
  match.start = 106;
  match.end = 110;
  // Offsets are relative to contextStart: 106 - 100 = 6 and 110 - 100 = 10 pick "<V7>".
  const SearchSnippet snippet = searchResultSnippet(match);
  EXPECT_EQ(snippet, (SearchSnippet{u"chord ", u"<V7>", u""}));
  // The top byte of each colour is left out, and the angle brackets of the match are escaped so
  // they cannot be read as tags.
  EXPECT_EQ(searchSnippetSpan(snippet, {0xFF112233, 0xFF445566}),
            "chord <span background=\"#112233\" foreground=\"#445566\" "
            "weight=\"bold\">&lt;V7&gt;</span>");
}

}  // namespace
}  // namespace vv
