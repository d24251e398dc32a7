#pragma once
// Building blocks of the search patterns: code-point iteration over UTF-16 text and escaping of
// characters for ICU regular expressions.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vv {

// Calls `visit(codePoint, start, end)` for each code point of `text`, with its code-unit range.
// A valid surrogate pair is one code point; a lone surrogate stands for itself.
void forEachCodePoint(std::u16string_view text,
                      const std::function<void(char32_t, size_t, size_t)>& visit);

void appendCodePoint(std::u16string& out, char32_t codePoint);

// `codePoint` written so that it matches only itself, also inside a character class.
std::u16string escapeRegexChar(char32_t codePoint);

// "[" + every character escaped, in order + "]".
std::u16string regexCharClass(std::initializer_list<char32_t> chars);

// Leading and trailing white space (Unicode White_Space) removed.
std::u16string_view trimWhiteSpace(std::u16string_view text);

}  // namespace vv
