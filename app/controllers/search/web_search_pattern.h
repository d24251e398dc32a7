#pragma once
// The search pattern for web page text: tolerant of runs of white space, of the hyphen forms and
// of invisible formatting characters (soft hyphen, zero-width space and joiners, word joiner)
// inside words.

#include <optional>
#include <string_view>

#include "pdf/api/pdf_text_searcher.h"

namespace vv {

// A case-insensitive regular expression for the trimmed query, or none when it is empty. A query
// of invisible characters only gives the empty expression.
std::optional<TextSearchPattern> webSearchPattern(std::u16string_view query);

}  // namespace vv
