#include "app/controllers/search/regex_text.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

namespace vv {
namespace {

bool hasMultiCharacterFolding(char32_t codePoint) {
  UChar source[2];
  int32_t length = 0;
  U16_APPEND_UNSAFE(source, length, codePoint);
  UChar folded[8];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t foldedLength =
      u_strFoldCase(folded, 8, source, length, U_FOLD_CASE_DEFAULT, &status);
  return U_FAILURE(status) || u_countChar32(folded, foldedLength) > 1;
}

}  // namespace

void appendCodePoint(std::u16string& out, char32_t codePoint) {
  if (codePoint > 0xFFFF) {
    out.push_back(static_cast<char16_t>(U16_LEAD(codePoint)));
    out.push_back(static_cast<char16_t>(U16_TRAIL(codePoint)));
  } else {
    out.push_back(static_cast<char16_t>(codePoint));
  }
}

std::u16string escapeRegexChar(char32_t codePoint) {
  const bool asciiAlnum = (codePoint >= u'a' && codePoint <= u'z') ||
                          (codePoint >= u'A' && codePoint <= u'Z') ||
                          (codePoint >= u'0' && codePoint <= u'9');
  std::u16string out;
  if (asciiAlnum) {
    out.push_back(static_cast<char16_t>(codePoint));
    return out;
  }
  // A hexadecimal escape is literal everywhere in ICU syntax, for any code point.
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string digits;
  for (char32_t c = codePoint; digits.empty() || c != 0; c >>= 4)
    digits.insert(digits.begin(), kHex[c & 0xF]);
  out = u"\\x{" + digits + u"}";
  // Case-insensitive ICU matches a lone character by its full case folding ("ß" would match
  // "ss"); inside a set it uses single characters only, which is the simple folding we want. A
  // nested set is a plain union, so this works inside a class too.
  if (hasMultiCharacterFolding(codePoint)) out = u"[" + out + u"]";
  return out;
}

std::u16string regexCharClass(std::initializer_list<char32_t> chars) {
  std::u16string out = u"[";
  for (char32_t c : chars) out += escapeRegexChar(c);
  out += u"]";
  return out;
}

std::u16string_view trimWhiteSpace(std::u16string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end) {
    size_t i = begin;
    UChar32 c;
    U16_NEXT(text.data(), i, end, c);
    if (!u_isUWhiteSpace(c)) break;
    begin = i;
  }
  while (end > begin) {
    size_t i = end;
    UChar32 c;
    U16_PREV(text.data(), begin, i, c);
    if (!u_isUWhiteSpace(c)) break;
    end = i;
  }
  return text.substr(begin, end - begin);
}

}  // namespace vv
