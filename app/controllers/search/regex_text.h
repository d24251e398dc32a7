#pragma once
// Building blocks of the search patterns: code-point iteration over UTF-16 text and escaping of
// characters for ICU regular expressions.

#include <initializer_list>
#include <string>
#include <string_view>

namespace vv {

// Calls `visit(codePoint, start, end)` for each code point of `text`, with its code-unit range.
// A valid surrogate pair is one code point; a lone surrogate stands for itself.
template <class Visit>
void forEachCodePoint(std::u16string_view text, Visit&& visit) {
  const size_t length = text.size();
  for (size_t i = 0; i < length;) {
    const size_t start = i;
    char32_t c = text[i++];
    if (c >= 0xD800 && c <= 0xDBFF && i < length && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
    visit(c, start, i);
  }
}

void appendCodePoint(std::u16string& out, char32_t codePoint);

// `codePoint` written so that it matches only itself, also inside a character class.
std::u16string escapeRegexChar(char32_t codePoint);

// "[" + every character escaped, in order + "]".
std::u16string regexCharClass(std::initializer_list<char32_t> chars);

// Leading and trailing white space (Unicode White_Space) removed.
std::u16string_view trimWhiteSpace(std::u16string_view text);

}  // namespace vv
