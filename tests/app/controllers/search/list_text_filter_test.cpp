/*
 * Tests text matching that ignores case and many accents, from the folding itself to the filter
 * and the highlighting built on the same idea. Folding keeps a map from each folded unit back to
 * its source range, which lets a match in folded text be marked in the original spelling. The
 * tables of cases also fix the limits, such as letters that are lowered but not replaced.
 */
#include "app/controllers/search/list_text_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controllers/search/text_folding.h"

namespace vv {
namespace {

// For folded unit i, starts[i] and ends[i] bound its source text in UTF-16 units, with the end
// exclusive. The three results have equal length.
struct FoldCase {
  const char* name;
  std::u16string source;
  std::u16string folded;
  std::vector<size_t> starts;
  std::vector<size_t> ends;
};

void PrintTo(const FoldCase& c, std::ostream* os) {
  *os << c.name;
}

class FoldText : public testing::TestWithParam<FoldCase> {};

TEST_P(FoldText, FoldsAndMapsBackToTheSource) {
  const auto& c = GetParam();
  const FoldedText result = foldText(c.source);
  EXPECT_EQ(result.text, c.folded);
  EXPECT_EQ(result.starts, c.starts);
  EXPECT_EQ(result.ends, c.ends);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FoldText,
    testing::Values(
        FoldCase{"Latin1Accents", u"Café", u"cafe", {0, 1, 2, 3}, {1, 2, 3, 4}},
        FoldCase{"CombiningMarkExtendsTheLetter", u"e\u0301x", u"ex", {0, 2}, {2, 3}},
        FoldCase{"SeveralMarks", u"a\u0308\u20D0b", u"ab", {0, 3}, {3, 4}},
        FoldCase{"LeadingMarkDropped", u"\u0301a", u"a", {1}, {2}},
        FoldCase{"Latin1LettersOutsideTheTableOnlyLowered",
                 u"ÆØÞß×ÐÿÝ",
                 u"æøþß×ðyy",
                 {0, 1, 2, 3, 4, 5, 6, 7},
                 {1, 2, 3, 4, 5, 6, 7, 8}},
        FoldCase{"AccentsOutsideLatin1OnlyLowered", u"ŠĀ", u"šā", {0, 1}, {1, 2}},
        FoldCase{"FullLowerCaseMappingMayGrow", u"İx", u"i\u0307x", {0, 0, 1}, {1, 1, 2}},
        FoldCase{
            "SurrogatePairIsOneCharacter", u"\U0001D11EA", u"\U0001D11Ea", {0, 0, 2}, {2, 2, 3}},
        FoldCase{"LoneSurrogateStandsForItself", u"\xD834z", u"\xD834z", {0, 1}, {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

struct MatchCase {
  const char* text;
  const char* query;
  bool matches;
};

class SearchTextMatches : public testing::TestWithParam<MatchCase> {};

TEST_P(SearchTextMatches, FoldedContainment) {
  EXPECT_EQ(searchTextMatches(GetParam().text, GetParam().query), GetParam().matches)
      << GetParam().text << " / " << GetParam().query;
}

// Blanks around the query are trimmed, but those inside count, so a double space does not match a
// single one. A query that is blank after trimming matches everything, even empty text. ß stays a
// letter of its own and does not match "ss".
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchTextMatches,
    testing::Values(MatchCase{"Über", "ub", true}, MatchCase{"Straße", "strasse", false},
                    MatchCase{"Straße", "STRAßE", true},
                    MatchCase{"Crème brûlée", "creme BRULEE", true},
                    MatchCase{"Cafe", "café", true}, MatchCase{"Zoom in", "  zoom  ", true},
                    MatchCase{"Zoom in", "zoom  in", false}, MatchCase{"Zoom in", "out", false},
                    MatchCase{"anything", "", true}, MatchCase{"anything", " \t ", true},
                    MatchCase{"", "", true}, MatchCase{"", "a", false}));

struct HighlightCase {
  const char* name;
  std::string query;
  std::string text;
  std::vector<HighlightedSpan> expected;
};

void PrintTo(const HighlightCase& c, std::ostream* os) {
  *os << c.name;
}

class BuildHighlightedSpans : public testing::TestWithParam<HighlightCase> {};

TEST_P(BuildHighlightedSpans, SpellTheTextWithOccurrencesHighlighted) {
  const auto& c = GetParam();
  const auto spans = buildHighlightedSpans(c.query, c.text);
  EXPECT_EQ(spans, c.expected);
  // Joining the spans must give back the source exactly, so highlighting neither loses accents nor
  // changes case.
  std::string spelled;
  for (const auto& span : spans) spelled += span.text;
  EXPECT_EQ(spelled, c.text);
}

// The search resumes after an occurrence: "aa" in "aaa" takes units 0 to 2 and leaves one "a".
// Adjacent occurrences stay separate spans, as in "Banana", and a combining accent is highlighted
// with its letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildHighlightedSpans,
    testing::Values(
        HighlightCase{"NonOverlappingOccurrences",
                      "an",
                      "Banana",
                      {{"B", false}, {"an", true}, {"an", true}, {"a", false}}},
        HighlightCase{"OccurrencesDoNotOverlap", "aa", "aaa", {{"aa", true}, {"a", false}}},
        HighlightCase{"LetterWithItsAccent",
                      "e",
                      "Cafe\xCC\x81!",
                      {{"Caf", false}, {"e\xCC\x81", true}, {"!", false}}},
        HighlightCase{"AccentedQuery", "ÉCOLE", "une école", {{"une ", false}, {"école", true}}},
        HighlightCase{"WholeText", "note", "Note", {{"Note", true}}},
        HighlightCase{"BlankQuery", "  ", "Banana", {{"Banana", false}}},
        HighlightCase{"NoOccurrence", "x", "Banana", {{"Banana", false}}},
        HighlightCase{"EmptyText", "x", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vv
