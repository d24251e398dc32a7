// UTF-8 prefixes that never cut a character, the spans a screen reader reads by, and the tables
// enumerations keep their names in.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "base/enum_table.h"
#include "base/text_spans.h"
#include "base/utf8.h"

namespace vv {
namespace {

TEST(TextSpansTest, TheUnitAroundAnOffsetCountsCharactersNotBytes) {
  struct Case {
    std::string text;
    size_t offset;
    TextUnit unit;
    TextSpan expected;
  };
  const std::string notes = "C\xE2\x99\xAF minor\nD\xE2\x99\xAD  major";  // "C♯ minor\nD♭  major"
  const Case cases[] = {
      {notes, 1, TextUnit::character, {1, 2}},
      {notes, 0, TextUnit::word, {0, 3}},    // "C♯ "
      {notes, 2, TextUnit::word, {0, 3}},    // on the space after it
      {notes, 5, TextUnit::word, {3, 9}},    // "minor\n"
      {notes, 11, TextUnit::word, {9, 13}},  // "D♭  " with both spaces
      {notes, 15, TextUnit::word, {13, 18}},
      {notes, 4, TextUnit::line, {0, 9}},  // the break belongs to the first line
      {notes, 8, TextUnit::line, {0, 9}},
      {notes, 9, TextUnit::line, {9, 18}},
      {notes, 99, TextUnit::line, {9, 18}},   // past the end: the last line
      {"  lead", 0, TextUnit::word, {0, 2}},  // spaces before the first word stand alone
      {"", 0, TextUnit::word, {0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(textSpanAt(c.text, c.offset, c.unit), c.expected)
        << c.text << " @" << c.offset << " unit " << static_cast<int>(c.unit);
  }
  EXPECT_EQ(utf8Slice(notes, 0, 3), "C\xE2\x99\xAF ");
  EXPECT_EQ(utf8Slice(notes, 13, 99), "major");
  EXPECT_EQ(utf8Slice(notes, 5, 2), "");
}

TEST(Utf8Test, TheLongestWellFormedPrefixStopsBeforeACutOrMalformedCharacter) {
  struct Case {
    std::string bytes;
    size_t max;
    std::string expected;
  };
  const Case cases[] = {
      {"abc", 10, "abc"},
      {"abc", 2, "ab"},
      {"abc", 0, ""},
      {"a\xC3\xA9" "b", 2, "a"},           // é would be cut in half
      {"a\xC3\xA9" "b", 3, "a\xC3\xA9"},  // é fits
      {"\xF0\x9F\x8E\xB5x", 3, ""},    // a four-byte character does not fit
      {"ok\xFFmore", 10, "ok"},         // stops at the first malformed byte
      {"ok\xED\xA0\x80", 10, "ok"},     // a surrogate is malformed
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wellFormedUtf8Prefix(c.bytes, c.max), c.expected) << c.bytes << " / " << c.max;
  }
}

enum class Shade { light, dark };
constexpr std::array<NamedValue<Shade>, 2> kShadeRows = {{
    {Shade::light, "light", "Light"},
    {Shade::dark, "dark", "Dark"},
}};

TEST(EnumTableTest, RowsGiveNamesLabelsValuesAndLookUpByExactName) {
  static_assert(rowOf(kShadeRows, Shade::dark).label == "Dark");
  EXPECT_EQ(valuesOf(kShadeRows), (std::array<Shade, 2>{Shade::light, Shade::dark}));
  EXPECT_EQ(valueNamed(kShadeRows, "dark"), Shade::dark);
  EXPECT_EQ(valueNamed(kShadeRows, "Dark"), std::nullopt);
  EXPECT_EQ(valueNamed(kShadeRows, ""), std::nullopt);
  // A value outside the table (a bad cast) reads as the first row rather than past the end.
  EXPECT_EQ(rowOf(kShadeRows, static_cast<Shade>(7)).name, "light");
}

}  // namespace
}  // namespace vv
