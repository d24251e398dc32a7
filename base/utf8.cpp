/*
 * Walks UTF-8 text one sequence at a time, using a single strict step that returns a byte length,
 * or 0 for malformed or truncated input. The validating functions stop at the first 0, while the
 * counting ones step over one byte and carry on, so they finish on malformed input too. Returned
 * views point into the caller's bytes.
 */
#include "base/utf8.h"

#include <algorithm>

namespace vv {

size_t utf8SequenceLength(std::string_view s, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  // The lead byte is read before any bounds check, so `i` must be below `s.size()`.
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  // The narrowed range applies to the second byte alone: E0 80 80 fails here because 80 is below
  // A0.
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  }
  return length;
}
bool isWellFormedUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const size_t length = utf8SequenceLength(bytes, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string_view utf8Prefix(std::string_view text, size_t count) {
  size_t i = 0;
  for (size_t n = 0; n < count && i < text.size(); ++n) {
    const size_t length = utf8SequenceLength(text, i);
    i += length ? length : 1;
  }
  return text.substr(0, i);
}

size_t utf8Length(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++n) {
    const size_t length = utf8SequenceLength(text, i);
    i += length ? length : 1;
  }
  return n;
}

std::string_view wellFormedUtf8Prefix(std::string_view bytes, size_t maxBytes) {
  // The longest prefix that decodes ends at the last complete character before the first
  // malformed one, within the limit.
  const size_t limit = std::min(bytes.size(), maxBytes);
  size_t end = 0;
  while (end < limit) {
    const size_t length = utf8SequenceLength(bytes, end);
    // A character that straddles the limit is left out whole: a 3-byte one at offset 4 with a
    // limit of 6 ends the prefix at 4.
    if (length == 0 || end + length > limit) break;
    end += length;
  }
  return bytes.substr(0, end);
}

}  // namespace vv
