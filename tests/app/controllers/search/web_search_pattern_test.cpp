/*
 * Checks the pattern built from a query for searching web text, by compiling it and comparing the
 * exact pieces found. Runs of white space match one another here, and invisible characters are
 * ignored both in the query and in the text. webSearchPattern returns an optional, and the last
 * two tests separate a blank query from one that holds only invisible characters.
 */
#include "app/controllers/search/web_search_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/engine/search/compiled_text_pattern.h"

namespace vv {
namespace {

struct WebCase {
  const char* name;
  std::u16string query;
  std::u16string text;
  std::vector<std::u16string> expected;
};

void PrintTo(const WebCase& c, std::ostream* os) {
  *os << c.name;
}

class WebSearchPatternFinds : public testing::TestWithParam<WebCase> {};

TEST_P(WebSearchPatternFinds, ExactlyTheExpectedOccurrences) {
  const auto& c = GetParam();
  auto pattern = webSearchPattern(c.query);
  // Stops the test here, since the pattern is dereferenced below.
  ASSERT_TRUE(pattern.has_value());
  std::vector<std::u16string> found;
  for (auto range : CompiledTextPattern(*pattern).findAll(c.text))
    found.emplace_back(c.text.substr(range.start, range.end - range.start));
  EXPECT_EQ(found, c.expected);
}

// The misses set the limits: a space needs at least one white space character, so "majorscale" is
// not found, and a visible hyphen is not skipped, so "a-b" is no match for "ab".
INSTANTIATE_TEST_SUITE_P(
    Cases, WebSearchPatternFinds,
    testing::Values(WebCase{"SpaceRunMatchesAnyWhiteSpaceRun",
                            u"major   scale",
                            u"major scale major\t\n scale major\u00A0scale majorscale",
                            {u"major scale", u"major\t\n scale", u"major\u00A0scale"}},
                    WebCase{"QueryIsTrimmed", u"  chord \t", u"a chord", {u"chord"}},
                    WebCase{"InvisibleCharactersInsideWords",
                            u"ab",
                            u"a\u00ADb a\u200B\u200Db a\u2060b a\u200Cb a-b",
                            {u"a\u00ADb", u"a\u200B\u200Db", u"a\u2060b", u"a\u200Cb"}},
                    WebCase{"InvisibleCharactersOfTheQueryDropped", u"a\u00ADb", u"ab", {u"ab"}},
                    WebCase{"AnyHyphenForm",
                            u"co\u2010op",
                            u"co-op co\u2011op co\u2010op coop",
                            {u"co-op", u"co\u2011op", u"co\u2010op"}},
                    WebCase{"CaseIgnored", u"Tonic", u"TONIC tonic", {u"TONIC", u"tonic"}},
                    WebCase{"MetacharactersAreLiteral", u"a.b+", u"axb a.b+", {u"a.b+"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The no-break space U+00A0 counts as blank too.
TEST(WebSearchPattern, BlankQueryGivesNone) {
  for (std::u16string query : {u"", u"   ", u"\t\n\u00A0"})
    EXPECT_FALSE(webSearchPattern(query).has_value());
}

// These characters are not white space, so a pattern comes back, but nothing is left in it.
// Callers have to handle isEmpty() as well as a missing pattern.
TEST(WebSearchPattern, InvisibleOnlyQueryGivesTheEmptyExpression) {
  auto pattern = webSearchPattern(u"\u200B\u00AD");
  ASSERT_TRUE(pattern.has_value());
  EXPECT_TRUE(pattern->isEmpty());
}

}  // namespace
}  // namespace vv
