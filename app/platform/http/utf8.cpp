#include "app/platform/http/utf8.h"

#include "app/platform/http/format_exception.h"

namespace vv {

namespace {
// Length of the well-formed sequence starting at `i`, or 0.
size_t sequenceLength(std::string_view s, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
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
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  }
  return length;
}
}  // namespace

bool isWellFormedUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const size_t length = sequenceLength(bytes, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string decodeUtf8Strict(std::string bytes) {
  if (!isWellFormedUtf8(bytes))
    throw FormatException("Invalid UTF-8 byte sequence in response body");
  return bytes;
}

void Utf8BodySink::onEnd() {
  if (!isWellFormedUtf8(body()))
    throw FormatException("Invalid UTF-8 byte sequence in response body");
}

std::string_view utf8Prefix(std::string_view text, size_t count) {
  size_t i = 0;
  for (size_t n = 0; n < count && i < text.size(); ++n) {
    const size_t length = sequenceLength(text, i);
    i += length ? length : 1;
  }
  return text.substr(0, i);
}

size_t utf8Length(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++n) {
    const size_t length = sequenceLength(text, i);
    i += length ? length : 1;
  }
  return n;
}

}  // namespace vv
