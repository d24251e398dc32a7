#pragma once
// The text of one page with a box per UTF-16 code unit.

#include <string>
#include <vector>

#include "base/geometry.h"

namespace vv {

// Marks a word hyphenated across a line break: it replaces the hyphen, and the two parts of the
// word are joined without a line feed.
inline constexpr char16_t kPdfHyphenJoin = u'\u0002';

struct PdfPageText {
  // Lines in reading order separated by "\n"; ligatures stay the single characters the font
  // gives them (U+FB01 for "ﬁ").
  std::u16string text;
  // One box per code unit of `text`, in page space (points from the page's top-left corner, y
  // downwards). Both halves of a surrogate pair share a box; a line feed gets an empty box at the
  // end of the line it ends.
  std::vector<Rect> boxes;
};

}  // namespace vv
