/*
 * Turns a query into a list of regex pieces, one for each hyphen, white space run or other visible
 * character, then joins them so that invisible characters in the page text may sit between any
 * two.
 */
#include "app/controllers/search/web_search_pattern.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/controllers/search/regex_text.h"

namespace vv {
namespace {

constexpr std::array<char32_t, 5> kInvisibleChars{0x00AD, 0x200B, 0x200C, 0x200D, 0x2060};

bool isInvisible(char32_t c) {
  return std::find(kInvisibleChars.begin(), kInvisibleChars.end(), c) != kInvisibleChars.end();
}

bool isHyphen(char32_t c) {
  return c == u'-' || c == 0x2010 || c == 0x2011;
}

const std::u16string kWhiteSpaceRun = u"\\s+";

}  // namespace

std::optional<TextSearchPattern> webSearchPattern(std::u16string_view query) {
  const std::u16string_view trimmed = trimWhiteSpace(query);
  if (trimmed.empty()) return std::nullopt;

  static const std::u16string anyHyphen = regexCharClass({u'-', 0x2010, 0x2011});
  static const std::u16string invisibleRun =
      regexCharClass({kInvisibleChars[0], kInvisibleChars[1], kInvisibleChars[2],
                      kInvisibleChars[3], kInvisibleChars[4]}) +
      u"*";

  std::vector<std::u16string> pieces;
  forEachCodePoint(trimmed, [&](char32_t c, size_t, size_t) {
    if (u_isUWhiteSpace(static_cast<UChar32>(c))) {
      // Invisible characters add no piece, so spaces separated only by a zero-width space still
      // collapse into one run.
      if (pieces.empty() || pieces.back() != kWhiteSpaceRun) pieces.push_back(kWhiteSpaceRun);
    } else if (isHyphen(c)) {
      pieces.push_back(anyHyphen);
    } else if (!isInvisible(c)) {
      pieces.push_back(escapeRegexChar(c));
    }
  });

  std::u16string source;
  // The optional run goes between pieces only, so it neither opens nor closes the expression. The
  // query "a b" gives the pieces a, \s+ and b, joined as a, run, \s+, run, b.
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) source += invisibleRun;
    source += pieces[i];
  }
  return TextSearchPattern::regex(std::move(source), true);
}

}  // namespace vv
