// Full-text search of a common short word over a whole document, through the engine text
// searcher as the PDF page runs it (pages read and matched on a worker, results handed to the UI
// loop), against extracting the text of every page alone on one thread. Both start from a freshly
// opened document, so neither finds text extracted before; runs alternate. Prints the ratio of the
// medians; the target is at most 1.3.
//
//   pdf_search_bench [document.pdf ...]   (default: the generated handbook)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/controllers/search/pdf_search_pattern.h"
#include "app/controllers/search/scheduler_search_host.h"
#include "app/navigation/fake_pdf_viewer.h"  // a viewer that scrolls nothing: the searcher only asks it for pages
#include "base/manual_scheduler.h"
#include "pdf/api/pdf_document_text_source.h"
#include "pdf/api/pdf_engine.h"
#include "pdf/engine/search/engine_text_searcher.h"

using namespace vv;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRuns = 7;

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Extracts every page's text; returns the number of code units, so the work cannot be skipped.
size_t extractAll(const std::string& path) {
  auto document = PdfEngine::open(path);
  size_t units = 0;
  for (int page = 0; page < document->pageCount(); ++page)
    units += document->pageText(page).text.size();
  return units;
}

// Searches the whole document for `word`; returns the number of matches.
size_t searchAll(const std::string& path, const std::u16string& word) {
  auto document = PdfEngine::open(path);
  auto source = std::make_shared<PdfDocumentTextSource>(document);
  testing::FakePdfViewer viewer(document->pageSizes());
  ManualScheduler scheduler;
  SchedulerSearchHost host(scheduler);
  EngineTextSearcher searcher(source, viewer, host);
  searcher.startSearch(pdfSearchPattern(word), false, 1);
  // The start delay is the user's typing pause, not search work.
  scheduler.advance(PdfTextSearcher::kStartDelay);
  scheduler.runUntil([&] { return !searcher.isSearching(); });
  return searcher.matches().size();
}

void measure(const std::string& path, const std::u16string& word) {
  std::vector<double> extract, search;
  size_t units = 0, matches = 0;
  int pages = PdfEngine::open(path)->pageCount();
  extractAll(path);  // warm the file cache and the fonts
  for (int run = 0; run < kRuns; ++run) {
    auto start = Clock::now();
    units = extractAll(path);
    extract.push_back(ms(Clock::now() - start));
    start = Clock::now();
    matches = searchAll(path, word);
    search.push_back(ms(Clock::now() - start));
  }
  const double e = median(extract), s = median(search);
  std::printf("%s: %d pages, %zu text units, %zu matches of \"the\"\n", path.c_str(), pages, units,
              matches);
  std::printf("  extract all pages  %8.1f ms (median of %d)\n", e, kRuns);
  std::printf("  search             %8.1f ms\n", s);
  std::printf("  ratio search / extract = %.2f (target <= 1.3)\n", s / e);
}

}  // namespace

int main(int argc, char** argv) {
  PdfEngine::initialize();
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) paths.emplace_back(argv[i]);
  if (paths.empty()) paths.push_back(std::string(VV_SAMPLES_DIR) + "/the-orvalis-handbook.pdf");
  for (const auto& path : paths) measure(path, u"the");
  return 0;
}
