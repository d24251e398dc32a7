/*
 * Runs typed queries through pdfSearchPattern and CompiledTextPattern and compares the exact
 * pieces of text that are found. The table cases pin which spellings of ligatures, hyphens and
 * line-end markers count as the same word, and which near misses must stay unfound. A second table
 * checks pdfDisplayText, which turns raw page text into readable text. The tests share no state,
 * so a case can be added to either table on its own.
 */
#include "app/controllers/search/pdf_search_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/engine/search/compiled_text_pattern.h"

namespace vv {
namespace {

// Returns the matched text rather than offsets, so a failure shows what was matched. Ranges are
// half open, so end minus start is the length.
std::vector<std::u16string> occurrences(std::u16string_view query, std::u16string_view text) {
  std::vector<std::u16string> found;
  for (auto range : CompiledTextPattern(pdfSearchPattern(query)).findAll(text))
    found.emplace_back(text.substr(range.start, range.end - range.start));
  return found;
}

struct FindCase {
  const char* name;
  std::u16string query;
  std::u16string text;
  std::vector<std::u16string> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the case.
void PrintTo(const FindCase& c, std::ostream* os) {
  *os << c.name;
}

class PdfSearchPatternFinds : public testing::TestWithParam<FindCase> {};

TEST_P(PdfSearchPatternFinds, ExactlyTheExpectedOccurrences) {
  const auto& c = GetParam();
  EXPECT_EQ(occurrences(c.query, c.text), c.expected);
}

// Near misses in the texts matter as much as the hits. For "ffi" the single sign U+FB03 is not
// found, but f followed by U+FB01 is. "hyphen-", line feed, "ation" stays unfound because only
// U+FFFE and U+0002 join a broken word. GRÜSSE is not a match for Grüße, as case folding here is
// one letter to one letter. The last lambda supplies the test names, which must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PdfSearchPatternFinds,
    testing::Values(
        FindCase{"FiInAnyCaseAndAsLigature",
                 u"fi",
                 u"fi FI Fi \uFB01 \u0012 \u001A",
                 {u"fi", u"FI", u"Fi", u"\uFB01", u"\u0012", u"\u001A"}},
        FindCase{"TypedLigatureActsAsLetters",
                 u"\uFB01",
                 u"fi FI \uFB01 \u0012 \u001A",
                 {u"fi", u"FI", u"\uFB01", u"\u0012", u"\u001A"}},
        FindCase{"FlLigature", u"Flow", u"\uFB02ow flow", {u"\uFB02ow", u"flow"}},
        FindCase{
            "FfiPairsFromTheLeft", u"ffi", u"o\uFB03ce of\uFB01ce office", {u"f\uFB01", u"ffi"}},
        FindCase{"HyphenMatchesEveryHyphenForm",
                 u"co-operate",
                 u"co-operate co\u2010operate co\u2011operate co\u0002operate cooperate",
                 {u"co-operate", u"co\u2010operate", u"co\u2011operate", u"co\u0002operate"}},
        FindCase{"TypedHyphenVariantMatchesPlainHyphen", u"co\u2011op", u"co-op", {u"co-op"}},
        FindCase{"WordHyphenatedAtLineEnd",
                 u"hyphenation",
                 u"hyphen\uFFFEation hyphen\u0002ation hyphen-\nation",
                 {u"hyphen\uFFFEation", u"hyphen\u0002ation"}},
        FindCase{"MarkerInsideLigaturePair", u"fi", u"f\u0002i", {u"f\u0002i"}},
        FindCase{"LetterCaseIgnored", u"Grüße", u"GRÜSSE grüße GRÜẞE", {u"grüße", u"GRÜẞE"}},
        FindCase{"WhiteSpaceIsLiteral", u"a b", u"a b a\nb a  b", {u"a b"}},
        FindCase{"MetacharactersAreLiteral", u"(1+1)*[x]", u"(1+1)*[x] 11x", {u"(1+1)*[x]"}},
        FindCase{"DotIsNoWildcard", u"a.b", u"axb a.b", {u"a.b"}},
        FindCase{"BackslashIsLiteral", u"\\s", u"\\s x", {u"\\s"}},
        FindCase{"CharacterOutsideTheBasicPlane",
                 u"\U0001D11Ex",
                 u"\U0001D11E\u0002x",
                 {u"\U0001D11E\u0002x"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PdfSearchPattern, FindsHyphenationAndLigaturesInEngineText) {
  // As the engine extracts it: U+0002 joins a word broken at a line end, lines end in line feeds.
  const std::u16string page =
      u"The rules of hyphen\u0002ation apply to every\nparagraph; the \uFB01rst e\uFB00ect is "
      u"de\u0002\uFB01ned\nlater.";
  EXPECT_EQ(occurrences(u"hyphenation", page), std::vector<std::u16string>{u"hyphen\u0002ation"});
  EXPECT_EQ(occurrences(u"first", page), std::vector<std::u16string>{u"\uFB01rst"});
  EXPECT_EQ(occurrences(u"defined", page), std::vector<std::u16string>{u"de\u0002\uFB01ned"});
  // The space in the query matches only a space, and the page has a line feed at that place.
  EXPECT_EQ(occurrences(u"every paragraph", page), std::vector<std::u16string>{});
}

TEST(PdfSearchPattern, IsCaseInsensitiveRegex) {
  const auto pattern = pdfSearchPattern(u"x");
  EXPECT_TRUE(pattern.isRegex);
  EXPECT_TRUE(pattern.caseInsensitive);
  EXPECT_EQ(pattern, pdfSearchPattern(u"x"));
}

struct DisplayCase {
  std::u16string text;
  std::u16string expected;
};

class PdfDisplayTextCleans : public testing::TestWithParam<DisplayCase> {};

TEST_P(PdfDisplayTextCleans, MarkersAndFontLigatureCodes) {
  EXPECT_EQ(pdfDisplayText(GetParam().text), GetParam().expected);
}

// U+0012 and U+001A become "fi", and the markers U+0002 and U+FFFE vanish. Real ligature
// characters, hyphens and line feeds pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, PdfDisplayTextCleans,
    testing::Values(DisplayCase{u"of\u0012ce\u0002", u"office"},
                    DisplayCase{u"\u001Ale hyphen\uFFFEation", u"file hyphenation"},
                    DisplayCase{u"\uFB02ow \uFB01t", u"\uFB02ow \uFB01t"},
                    DisplayCase{u"co-op\nnext line", u"co-op\nnext line"}, DisplayCase{u"", u""}));

}  // namespace
}  // namespace vv
