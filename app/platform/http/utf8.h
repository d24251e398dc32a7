#pragma once
// Strict UTF-8: response bodies are text only when every byte sequence is well-formed.

#include <string>
#include <string_view>

namespace vv {

// True when `bytes` is well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool isWellFormedUtf8(std::string_view bytes);

// `bytes` as text; throws FormatException when it is not well-formed UTF-8.
std::string decodeUtf8Strict(std::string bytes);

// The first `count` characters (code points) of well-formed UTF-8 `text`.
std::string_view utf8Prefix(std::string_view text, size_t count);
// The number of characters (code points) in well-formed UTF-8 `text`.
size_t utf8Length(std::string_view text);

}  // namespace vv
