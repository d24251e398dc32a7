#pragma once
// Names of the icon-font glyphs the program draws (Material Symbols Outlined), so that views say
// MaterialIcon("arrow_back") rather than a code point. A name missing here is also missing from
// the font subset: add it to tools/fonts/icons.txt and run tools/fonts/subset-icons.sh.

#include <optional>
#include <span>
#include <string_view>

namespace vv {

struct NamedIcon {
  std::string_view name;
  char32_t codePoint;
};

std::span<const NamedIcon> materialIcons();

// The code point of a named icon; nothing for names the program does not ship.
std::optional<char32_t> materialIconCodePoint(std::string_view name);

}  // namespace vv
