// UTF-8 prefixes that never cut a character, and the tables enumerations keep their names in.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "base/enum_table.h"
#include "base/utf8.h"

namespace vv {
namespace {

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
