#include "app/controllers/search/text_folding.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "app/controllers/search/regex_text.h"

namespace vv {
namespace {

// Base letter of an accented Latin-1 letter, or 0. Æ, Ð, ×, Ø, Þ, ß and their lower-case forms are
// left to the lower-case mapping.
char16_t latin1Base(char32_t c) {
  if (c >= 0xE0 && c <= 0xFE) c -= 0x20;  // the lower-case block mirrors the upper-case one
  if (c >= 0xC0 && c <= 0xC5) return u'a';
  if (c == 0xC7) return u'c';
  if (c >= 0xC8 && c <= 0xCB) return u'e';
  if (c >= 0xCC && c <= 0xCF) return u'i';
  if (c == 0xD1) return u'n';
  if (c >= 0xD2 && c <= 0xD6) return u'o';
  if (c >= 0xD9 && c <= 0xDC) return u'u';
  if (c == 0xDD) return u'y';
  return 0;
}

bool isCombiningMark(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE20 && c <= 0xFE2F);
}

void appendFolded(std::u16string& out, char32_t c) {
  if (c == 0xFF) {  // ÿ, whose upper case lies outside Latin-1
    out += u'y';
    return;
  }
  if (char16_t base = latin1Base(c)) {
    out += base;
    return;
  }
  if (isCombiningMark(c)) return;
  if (c < 0x80) {
    out += static_cast<char16_t>(c >= u'A' && c <= u'Z' ? c + 0x20 : c);
    return;
  }
  icu::UnicodeString s(static_cast<UChar32>(c));
  s.toLower(icu::Locale::getRoot());
  out.append(s.getBuffer(), s.length());
}

}  // namespace

FoldedText foldText(std::u16string_view source) {
  FoldedText result;
  result.text.reserve(source.size());
  result.starts.reserve(source.size());
  result.ends.reserve(source.size());
  forEachCodePoint(source, [&](char32_t c, size_t start, size_t end) {
    const size_t before = result.text.size();
    appendFolded(result.text, c);
    if (result.text.size() > before) {
      result.starts.resize(result.text.size(), start);
      result.ends.resize(result.text.size(), end);
    } else if (!result.ends.empty()) {
      // A combining mark belongs to the character before it.
      result.ends.back() = end;
    }
  });
  return result;
}

}  // namespace vv
