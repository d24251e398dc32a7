/*
 * Converts strings between UTF-8 and UTF-16 by passing them through ICU's UnicodeString.
 */
#include "app/controllers/search/utf16.h"

#include <unicode/unistr.h>

namespace vv {

std::u16string toUtf16(std::string_view utf8) {
  auto text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), utf8.size()));
  return std::u16string(text.getBuffer(), text.length());
}

std::string toUtf8(std::u16string_view utf16) {
  std::string out;
  // False says the borrowed text need not end in a null.
  icu::UnicodeString(false, utf16.data(), static_cast<int32_t>(utf16.size())).toUTF8String(out);
  return out;
}

}  // namespace vv
