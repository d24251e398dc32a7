#pragma once
// An icon of the Material Symbols Outlined font, by code point. A mirrored glyph is drawn mirrored
// in right-to-left layouts; a filled one uses the font's FILL=1 variation.

namespace vv {

struct IconGlyph {
  char32_t codePoint = 0;
  bool mirrored = false;
  bool filled = false;

  bool operator==(const IconGlyph&) const = default;
  IconGlyph asFilled() const { return {codePoint, mirrored, true}; }
};

}  // namespace vv
