/*
 * Flattens lines of glyphs into one UTF-16 string and a parallel list of boxes. Every code unit
 * goes through append, which keeps text and boxes the same length, so an offset in the text is
 * also an index into the boxes.
 */
#include "pdf/engine/page_text_assembler.h"

#include <unicode/uchar.h>

namespace vv {
namespace {

bool isLineEndHyphen(char32_t c) {
  return c == U'-' || c == U'\u2010' || c == U'\u00AD';
}

bool isLetter(char32_t c) {
  return u_isalpha(static_cast<UChar32>(c));
}

// A line ending in letter + hyphen, followed by a line that starts with a letter, carries the first
// part of a word broken across the two lines.
bool endsInBrokenWord(const TextLineGlyphs& line, const TextLineGlyphs* next) {
  // The size test also guards line.size() - 2 below.
  if (!next || next->empty() || line.size() < 2) return false;
  return isLineEndHyphen(line.back().codePoint) && isLetter(line[line.size() - 2].codePoint) &&
         isLetter(next->front().codePoint);
}

void append(PdfPageText& out, char32_t c, const Rect& box) {
  if (c > 0xFFFF) {
    // For U+1F600, v is 0xF600, giving the pair D83D DE00; both halves get the same box.
    char32_t v = c - 0x10000;
    out.text.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
    out.text.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    out.boxes.push_back(box);
    out.boxes.push_back(box);
  } else {
    out.text.push_back(static_cast<char16_t>(c));
    out.boxes.push_back(box);
  }
}

}  // namespace

PdfPageText assemblePageText(const std::vector<TextLineGlyphs>& lines) {
  // Empty lines go first, so that a blank one between two halves of a word does not hide the
  // second half.
  std::vector<const TextLineGlyphs*> nonEmpty;
  for (const auto& line : lines) {
    if (!line.empty()) nonEmpty.push_back(&line);
  }

  PdfPageText out;
  for (size_t i = 0; i < nonEmpty.size(); ++i) {
    const TextLineGlyphs& line = *nonEmpty[i];
    const TextLineGlyphs* next = i + 1 < nonEmpty.size() ? nonEmpty[i + 1] : nullptr;
    if (endsInBrokenWord(line, next)) {
      for (size_t k = 0; k + 1 < line.size(); ++k) append(out, line[k].codePoint, line[k].box);
      // The join mark takes the hyphen's place and box, and no newline follows.
      append(out, kPdfHyphenJoin, line.back().box);
      continue;
    }
    for (const auto& glyph : line) append(out, glyph.codePoint, glyph.box);
    if (next) {
      const Rect& last = line.back().box;
      // The newline gets a zero-width box at the right edge of the last glyph; the final line gets
      // none.
      append(out, U'\n', Rect{last.right(), last.top(), 0, last.height});
    }
  }
  return out;
}

}  // namespace vv
