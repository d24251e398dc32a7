#pragma once
// The tolerant pattern for PDF page text and the clean-up of page text for display.
//
// The engine's text extraction yields ligature characters (U+FB01 "ﬁ", U+FB02 "ﬂ"), control codes
// for the fi ligature of fonts without a Unicode mapping (U+0012, U+001A) and markers where a word
// is hyphenated at a line end (U+0002, U+FFFE). The pattern lets a plainly typed query match
// through all of them.

#include <string>
#include <string_view>

#include "pdf/api/pdf_text_searcher.h"

namespace vv {

// A case-insensitive regular expression for a non-empty query: "-" matches every hyphen form and
// the line-end markers, "fi" and "fl" also match their ligature characters, and one line-end
// marker may stand between any two query characters. White space is taken literally.
TextSearchPattern pdfSearchPattern(std::u16string_view query);

// `text` without line-end markers and with the font ligature codes spelled "fi". The Unicode
// ligature characters stay.
std::u16string pdfDisplayText(std::u16string_view text);

}  // namespace vv
