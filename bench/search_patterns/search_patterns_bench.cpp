// How much the tolerant PDF pattern and the folding list filter cost against a plain
// case-insensitive ICU search of the same query on the same text, measured in one run.

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/controllers/search/list_text_filter.h"
#include "app/controllers/search/pdf_search_pattern.h"
#include "app/controllers/search/utf16.h"
#include "bench/search_patterns/sample_texts.h"
#include "pdf/engine/search/compiled_text_pattern.h"

namespace vv::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Seconds per call of `run`, repeated for at least a third of a second. `run` returns a count
// that is kept so the work is not optimised away.
template <class Fn>
double secondsPerRun(Fn run, size_t& sink) {
  // The loop body runs before the time is checked, so even a slow `run` is measured once. The
  // result is a mean: 700 runs in 0.35 s give 0.0005 s per run.
  size_t runs = 0;
  const auto start = Clock::now();
  std::chrono::duration<double> elapsed{};
  do {
    sink += run();
    ++runs;
    elapsed = Clock::now() - start;
  } while (elapsed.count() < 0.35);
  return elapsed.count() / static_cast<double>(runs);
}

// The literal flag makes characters such as "." or "(" in the query match themselves, so this is a
// plain text search despite the regex class. The caller owns the pattern and must keep it alive
// while a matcher made from it is in use.
std::unique_ptr<icu::RegexPattern> plainCaseInsensitive(const std::u16string& query) {
  UParseError parseError{};
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexPattern> pattern(icu::RegexPattern::compile(
      icu::UnicodeString(query.data(), static_cast<int32_t>(query.size())),
      UREGEX_LITERAL | UREGEX_CASE_INSENSITIVE, parseError, status));
  if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
  return pattern;
}

// Counts from the matcher's current position to the end of its text. Each find continues after the
// previous match, so matches do not overlap; an ICU error ends the count early.
size_t countMatches(icu::RegexMatcher& matcher) {
  size_t count = 0;
  UErrorCode status = U_ZERO_ERROR;
  while (matcher.find(status) && U_SUCCESS(status)) ++count;
  return count;
}

// Times both searches over the same page. Patterns and matcher are built before the clock starts,
// so the figures cover searching only, not compiling the query.
void benchPageQuery(const std::u16string& page, const std::u16string& query, size_t& sink) {
  const CompiledTextPattern tolerant(pdfSearchPattern(query));
  size_t tolerantMatches = 0;
  // The assignment inside the lambda keeps the matches of a single pass for the report, while its
  // value also feeds the sink.
  const double tolerantSeconds =
      secondsPerRun([&] { return tolerantMatches = tolerant.findAll(page).size(); }, sink);

  const auto plain = plainCaseInsensitive(query);
  // This constructor aliases the page's buffer instead of copying it; `false` says the text need
  // not be NUL-terminated. The matcher in turn refers to `subject`, so both page and subject must
  // outlive it.
  const icu::UnicodeString subject(false, page.data(), static_cast<int32_t>(page.size()));
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(plain->matcher(subject, status));
  size_t plainMatches = 0;
  const double plainSeconds = secondsPerRun(
      [&] {
        // The previous pass left the matcher at the end of the page; without the reset, later
        // passes would find nothing and look very fast.
        matcher->reset();
        return plainMatches = countMatches(*matcher);
      },
      sink);

  std::printf("PDF page of %zu code units, query \"%s\" (%zu characters)\n", page.size(),
              toUtf8(query).c_str(), query.size());
  // Six matches in 0.0001 s per page print as 10000 pages/s and 60000 matches/s.
  std::printf("  tolerant pattern : %3zu matches/page  %10.0f pages/s  %12.0f matches/s\n",
              tolerantMatches, 1 / tolerantSeconds, tolerantMatches / tolerantSeconds);
  std::printf("  plain ICU search : %3zu matches/page  %10.0f pages/s  %12.0f matches/s\n",
              plainMatches, 1 / plainSeconds, plainMatches / plainSeconds);
  // Above 1 the tolerant pattern is the slower one: 2.00 means twice the time per page.
  std::printf("  time ratio tolerant / plain: %.2f\n\n", tolerantSeconds / plainSeconds);
}

// One run is a pass over the whole list, as when a query filters it. Ignoring case does not make
// "e" equal "é", so the two hit counts may differ, and the time ratio should be read beside them.
void benchListFilter(const std::vector<std::string>& labels, const std::string& query,
                     size_t& sink) {
  size_t folded = 0;
  const double foldedSeconds = secondsPerRun(
      [&] {
        // Starting from zero keeps the hits of one pass rather than a total over all repetitions.
        folded = 0;
        for (const auto& label : labels) folded += searchTextMatches(label, query);
        return folded;
      },
      sink);

  const auto plain = plainCaseInsensitive(toUtf16(query));
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(plain->matcher(icu::UnicodeString(), status));
  size_t plainHits = 0;
  const double plainSeconds = secondsPerRun(
      [&] {
        plainHits = 0;
        for (const auto& label : labels) {
          // Same start as the filter: a UTF-8 label converted to UTF-16.
          const icu::UnicodeString text = icu::UnicodeString::fromUTF8(label);
          // The matcher refers to `text` without copying it, so the find has to happen within this
          // iteration.
          matcher->reset(text);
          // ICU calls return at once when handed a failed status, so a fresh one per label keeps
          // an error from affecting the labels after it.
          UErrorCode findStatus = U_ZERO_ERROR;
          // One find is enough: a label counts once, however often the query occurs in it.
          plainHits += matcher->find(findStatus);
        }
        return plainHits;
      },
      sink);

  std::printf("List filter over %zu labels, query \"%s\"\n", labels.size(), query.c_str());
  std::printf("  folding filter   : %3zu hits  %10.0f lists/s  %12.0f labels/s\n", folded,
              1 / foldedSeconds, labels.size() / foldedSeconds);
  std::printf("  plain ICU search : %3zu hits  %10.0f lists/s  %12.0f labels/s\n", plainHits,
              1 / plainSeconds, labels.size() / plainSeconds);
  std::printf("  time ratio folding / plain: %.2f\n", foldedSeconds / plainSeconds);
}

}  // namespace
}  // namespace vv::bench

int main() {
  using namespace vv::bench;
  const std::u16string shortQuery = u"fifth";
  const std::u16string longQuery = u"the dominant seventh chord resolves to the tonic";
  // The capital in "Fifth" makes the short query depend on case being ignored for those plants.
  // Both page queries then run on this same text.
  const std::u16string page = samplePageText(3000, {longQuery, u"Fifth"});
  size_t sink = 0;
  benchPageQuery(page, shortQuery, sink);
  benchPageQuery(page, longQuery, sink);
  benchListFilter(sampleLabels(500), "cafe", sink);
  // Nothing found at all means the sample text is broken, not that searching got fast.
  return sink == 0 ? 1 : 0;
}
