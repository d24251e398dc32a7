#pragma once
// A search pattern compiled once for a whole search. ICU regular expressions match by code point
// with Unicode case-insensitive matching; offsets are UTF-16 code units.

#include <unicode/regex.h>

#include <memory>
#include <string_view>
#include <vector>

#include "pdf/api/pdf_text_searcher.h"

namespace vv {

struct TextRange {
  int start = 0;
  int end = 0;  // exclusive
  bool operator==(const TextRange&) const = default;
};

// Immutable after construction, so workers may search with it concurrently.
class CompiledTextPattern {
 public:
  // Throws std::invalid_argument when a regular expression does not compile.
  explicit CompiledTextPattern(const TextSearchPattern& pattern);

  // The non-overlapping, non-empty occurrences in `text`, in order. The empty pattern finds
  // nothing.
  std::vector<TextRange> findAll(std::u16string_view text) const;

 private:
  std::unique_ptr<icu::RegexPattern> regex_;
};

}  // namespace vv
