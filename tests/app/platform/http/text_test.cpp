// Strict UTF-8 for response bodies.

#include <gtest/gtest.h>

#include "app/platform/http/format_exception.h"
#include "app/platform/http/utf8.h"

namespace vv {
namespace {

TEST(Utf8Test, AcceptsOnlyWellFormedSequences) {
  struct Case {
    std::string bytes;
    bool wellFormed;
  };
  const std::vector<Case> cases = {
      {"", true},
      {"plain {\"version\":\"1\"}", true},
      {"caf\xC3\xA9 \xE2\x80\xA6 \xF0\x9F\x8E\xB5", true},
      {"\xC3", false},              // cut short
      {"\xC0\xAF", false},          // overlong
      {"\xE0\x80\xAF", false},      // overlong
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xFF", false},
      {"a\x80"
       "b",
       false},  // stray continuation byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isWellFormedUtf8(c.bytes), c.wellFormed) << ::testing::PrintToString(c.bytes);
    if (c.wellFormed) {
      EXPECT_EQ(decodeUtf8Strict(c.bytes), c.bytes);
    } else {
      EXPECT_THROW(decodeUtf8Strict(c.bytes), FormatException);
    }
  }
}

TEST(Utf8Test, CountsAndCutsByCharacter) {
  const std::string text = "\xC3\xA9t\xC3\xA9";  // "été"
  EXPECT_EQ(utf8Length(text), 3u);
  EXPECT_EQ(utf8Prefix(text, 2), "\xC3\xA9t");
  EXPECT_EQ(utf8Prefix(text, 10), text);
}

}  // namespace
}  // namespace vv
