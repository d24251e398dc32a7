#pragma once
// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.

#include <cstddef>
#include <string_view>

namespace vv {

// Length of the well-formed sequence that starts at `s[i]`, or 0 when it is malformed or cut off.
size_t utf8SequenceLength(std::string_view s, size_t i);

// True when `bytes` is well-formed UTF-8.
bool isWellFormedUtf8(std::string_view bytes);

// The first `count` characters (code points) of well-formed UTF-8 `text`.
std::string_view utf8Prefix(std::string_view text, size_t count);
// The number of characters (code points) in well-formed UTF-8 `text`.
size_t utf8Length(std::string_view text);

// The longest prefix of `bytes`, at most `maxBytes` long, that is well-formed UTF-8.
std::string_view wellFormedUtf8Prefix(std::string_view bytes, size_t maxBytes);

}  // namespace vv
