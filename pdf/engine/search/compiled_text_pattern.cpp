/*
 * Compiles a search pattern with ICU and lists its matches in a text. The compiled pattern is only
 * read after construction; each findAll call creates its own matcher, which holds the changing
 * search state.
 */
#include "pdf/engine/search/compiled_text_pattern.h"

#include <stdexcept>
#include <string>

namespace vv {

CompiledTextPattern::CompiledTextPattern(const TextSearchPattern& pattern) {
  // regex_ stays null, which findAll takes as no matches.
  if (pattern.isEmpty()) return;
  uint32_t flags = 0;
  if (!pattern.isRegex) flags |= UREGEX_LITERAL;
  if (pattern.caseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
  // This constructor aliases the caller's characters without copying; false says they need not end
  // in a zero.
  const icu::UnicodeString source(false, pattern.source.data(),
                                  static_cast<int32_t>(pattern.source.size()));
  UParseError parseError{};
  UErrorCode status = U_ZERO_ERROR;
  regex_.reset(icu::RegexPattern::compile(source, flags, parseError, status));
  if (U_FAILURE(status)) {
    regex_.reset();
    throw std::invalid_argument(std::string("search pattern does not compile: ") +
                                u_errorName(status));
  }
}

std::vector<TextRange> CompiledTextPattern::findAll(std::u16string_view text) const {
  std::vector<TextRange> ranges;
  if (!regex_ || text.empty()) return ranges;
  // Also an alias. The matcher refers to it, so it must be declared first and outlive the matcher.
  const icu::UnicodeString subject(false, text.data(), static_cast<int32_t>(text.size()));
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(regex_->matcher(subject, status));
  if (U_FAILURE(status)) return ranges;
  while (matcher->find(status) && U_SUCCESS(status)) {
    const int32_t start = matcher->start(status);
    const int32_t end = matcher->end(status);
    if (U_FAILURE(status)) break;
    // Drops empty matches: a* on "baa" yields only {1, 3}.
    if (end > start) ranges.push_back({start, end});
  }
  return ranges;
}

}  // namespace vv
