#pragma once
// Spans of text by character (code point) offsets, as assistive technologies read a text: the
// character, word or line around an offset. GTK-free; both the reader's pages and the
// application's drawn views answer with them.

#include <cstddef>
#include <string_view>

namespace vv {

enum class TextUnit { character, word, line };

// A span [start, end) in characters.
struct TextSpan {
  size_t start = 0;
  size_t end = 0;
  bool operator==(const TextSpan&) const = default;
};

// The unit of well-formed UTF-8 `text` that holds the character at `offset` (an offset at or past
// the end gives the last unit that ends there, or an empty span at the end).
//   character: that character.
//   word: from the start of its word to the start of the next one, so that the spaces after a word
//         belong to it; spaces before the first word form a span of their own.
//   line: from the start of its line to the start of the next, the line break included.
TextSpan textSpanAt(std::string_view text, size_t offset, TextUnit unit);

// Characters [start, end) of well-formed UTF-8 `text`, clamped to its length.
std::string_view utf8Slice(std::string_view text, size_t start, size_t end);

}  // namespace vv
