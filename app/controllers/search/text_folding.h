#pragma once
// Accent- and case-insensitive folding of list texts, keeping for every folded code unit where it
// came from in the source, so that a match in the folded text maps back to the source text.

#include <string>
#include <string_view>
#include <vector>

namespace vv {

struct FoldedText {
  std::u16string text;
  // For each code unit of `text`: the source range (UTF-16 code units, end exclusive) of the
  // character it came from; the end reaches over combining marks that followed that character.
  std::vector<size_t> starts;
  std::vector<size_t> ends;
};

// Accented Latin-1 letters become their base letter, combining marks disappear, everything else
// takes its full lower-case mapping ("ß" stays "ß", "İ" becomes "i̇").
FoldedText foldText(std::u16string_view source);

}  // namespace vv
