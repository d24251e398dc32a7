// The Search tab on a book of at least 900 pages and a common word, in a window the size of the
// navigation popover, with the engine's searcher as the PDF page runs it (pages searched on a
// worker, results handed to the UI loop). Prints, each against a baseline of the same run:
//   - the time from typing to the first result on screen, less the searcher's 500 ms typing
//     pause, against the engine searching the book's first page alone;
//   - the whole-book search with the tab showing it, against the engine searching the same book
//     with nobody watching (goal: at most 1.15);
//   - frame times while results stream in and while the full list is scrolled end to end, against
//     an ordinary frame of the same window at rest (medians and 95th percentiles; goal: a median
//     ratio of at most 1.5);
//   - the memory the tab holds for 10,000 results (heap in use, measured around building it).
//
//   search_tab_bench [book.pdf [word]]
// Without a path it writes a book of 1,016 pages (the generated handbook eight times over) to the
// temporary folder and removes it afterwards; the word is "the".

#include <gtkmm/main.h>
#include <gtkmm/window.h>
#include <malloc.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/controllers/pdf/shared_pdf_viewer_controller_holder.h"
#include "app/controllers/search/engine_pdf_text_searcher.h"
#include "app/controllers/search/pdf_search_pattern.h"
#include "app/controllers/search/scheduler_search_host.h"
#include "app/controllers/search/utf16.h"
#include "app/navigation/fake_pdf_viewer.h"  // the searcher asks a viewer for pages only
#include "app/platform/glib_scheduler.h"
#include "app/widgets/pdf_search_tab/pdf_search_tab.h"
#include "pdf/api/pdf_document_text_source.h"
#include "pdf/api/pdf_engine.h"
#include "support/gtk_bench.h"

using namespace vv;
using namespace vv::bench;

namespace {

constexpr int kCopies = 8;
constexpr int kRuns = 3;
constexpr int kOrdinaryFrames = 60;
constexpr int kScrollFrames = 600;
constexpr size_t kMemoryMatches = 10000;
const double kStartDelayMs = static_cast<double>(PdfTextSearcher::kStartDelay.count());

// The first page of a document only: what the engine must do before any result can exist.
class FirstPageSource : public PdfDocumentTextSource {
 public:
  using PdfDocumentTextSource::PdfDocumentTextSource;
  int pageCount() const override { return 1; }
};

// The engine alone over a freshly opened document: milliseconds from the search's start (after
// the typing pause) to its end.
double engineSearch(const std::string& path, const std::u16string& word, bool firstPageOnly,
                    size_t* matches = nullptr) {
  auto document = PdfEngine::open(path);
  std::shared_ptr<PdfTextSource> source =
      firstPageOnly ? std::make_shared<FirstPageSource>(document)
                    : std::make_shared<PdfDocumentTextSource>(document);
  testing::FakePdfViewer viewer(document->pageSizes());
  SchedulerSearchHost host;
  auto searcher = makeEngineTextSearcher(source, viewer, host);
  const auto start = Clock::now();
  searcher->startSearch(pdfSearchPattern(word), false, 1);
  runUntil([&] { return searcher->isSearching(); });
  runUntil([&] { return !searcher->isSearching(); }, std::chrono::minutes(5));
  const double elapsed = ms(Clock::now() - start) - kStartDelayMs;
  if (matches != nullptr) *matches = searcher->matches().size();
  searcher->dispose();
  return elapsed;
}

// A searcher that holds a fixed list of matches, for measuring what the tab keeps.
class FixedSearcher : public PdfTextSearcherHandle {
 public:
  explicit FixedSearcher(std::vector<PdfTextMatch> matches) : matches_(std::move(matches)) {}
  const std::vector<PdfTextMatch>& matches() const override { return matches_; }
  std::optional<int> currentIndex() const override { return 0; }
  bool hasMatches() const override { return !matches_.empty(); }
  void dispose() override {}

 private:
  std::vector<PdfTextMatch> matches_;
};

void printFrames(const char* what, const std::vector<double>& frames, double ordinary) {
  const double m = median(frames), p95 = percentile(frames, 0.95);
  std::printf("  %-34s %5zu frames  median %6.2f ms (%.2f×)  p95 %6.2f ms (%.2f×)\n", what,
              frames.size(), m, m / ordinary, p95, p95 / ordinary);
}

}  // namespace

int main(int argc, char** argv) {
  auto app = Gtk::Main(argc, argv);
  PdfEngine::initialize();
  GlibScheduler scheduler;
  Scheduler::setInstance(&scheduler);
  const BenchBook bench(argc, argv, "search-tab-bench", kCopies);
  const std::string& path = bench.path();
  const std::string word = argc > 2 ? argv[2] : "the";
  auto book = PdfEngine::open(path);
  std::printf("%s: %d pages, searching \"%s\"\n", path.c_str(), book->pageCount(), word.c_str());
  if (book->pageCount() < 900) std::printf("  (fewer than 900 pages: the figures say less)\n");

  // Baselines: the engine alone, on the first page and on the whole book.
  size_t engineMatches = 0;
  engineSearch(path, toUtf16(word), false, &engineMatches);  // warm the file cache and fonts
  std::vector<double> firstPage, engineWhole;
  for (int run = 0; run < kRuns; ++run) {
    firstPage.push_back(engineSearch(path, toUtf16(word), true));
    engineWhole.push_back(engineSearch(path, toUtf16(word), false));
  }
  std::printf("  %zu matches\n", engineMatches);
  if (engineMatches < 10000) std::printf("  (fewer than 10,000 matches: the figures say less)\n");

  // Through the tab.
  Gtk::Window window;
  window.set_default_size(660, 440);
  window.show();
  FrameTimer timer(window);
  std::vector<double> firstShown, tabWhole, streaming, ordinary, scrolling;
  for (int run = 0; run < kRuns; ++run) {
    auto document = PdfEngine::open(path);
    SharedPdfViewerControllerHolder holder(
        std::make_unique<testing::FakePdfViewer>(document->pageSizes()));
    SchedulerSearchHost host;
    FocusRequest focus;
    auto delegate = makeEngineTextSearcher(std::make_shared<PdfDocumentTextSource>(document),
                                           holder.controller(), host);
    holder.replaceTextSearcher(std::make_shared<EnginePdfTextSearcher>(std::move(delegate), holder));
    auto* tab = Gtk::make_managed<PdfSearchTab>(holder.textSearcherListenable(), focus);
    window.add(*tab);
    tab->show();
    LoadedPdfSearchTab& loaded = *tab->loaded();
    runUntil([&] { return loaded.list().hasScrollPosition(); });
    runFor(std::chrono::milliseconds(300));
    auto& searcher = *loaded.searcher();

    const auto start = Clock::now();
    loaded.field().entry().set_text(word);  // as typing the last key does
    // The first result is on screen once a frame has painted it.
    runUntil([&] { return loaded.list().builtEntries() > 0; });
    const size_t frames = timer.count();
    timer.record(true);
    runUntil([&] { return timer.count() > frames; });
    firstShown.push_back(ms(Clock::now() - start) - kStartDelayMs);
    runUntil([&] { return !searcher.isSearching(); }, std::chrono::minutes(5));
    tabWhole.push_back(ms(Clock::now() - start) - kStartDelayMs);
    timer.record(false);
    auto streamed = timer.take();
    streaming.insert(streaming.end(), streamed.begin(), streamed.end());

    if (run == 0) {
      runUntil([&] { return loaded.entries().fullyMeasured(); }, std::chrono::minutes(5));
      runFor(std::chrono::milliseconds(300));
      // Ordinary frames: the window redrawn at rest, showing a screenful of results.
      ordinary = timer.ordinaryFrames(window, kOrdinaryFrames);
      // The full list scrolled end to end in even steps, one per frame.
      const double end = loaded.entries().measuredExtent();
      timer.record(true);
      for (int i = 1; i <= kScrollFrames; ++i) {
        const size_t before = timer.count();
        loaded.list().jumpTo(end * i / kScrollFrames);
        runUntil([&] { return timer.count() > before; });
      }
      timer.record(false);
      scrolling = timer.take();
    }
    window.remove();
    delete tab;
    holder.replaceTextSearcher(nullptr);
    runFor(std::chrono::milliseconds(100));
  }

  const double ordinaryMedian = median(ordinary);
  std::printf("  first result shown (less 500 ms)   %8.1f ms  vs engine on page 1 %8.1f ms  (%.2f×)\n",
              median(firstShown), median(firstPage), median(firstShown) / median(firstPage));
  std::printf("  whole book through the tab         %8.1f ms  vs engine alone     %8.1f ms  (%.2f×, goal ≤ 1.15)\n",
              median(tabWhole), median(engineWhole), median(tabWhole) / median(engineWhole));
  std::printf("  ordinary frame at rest             median %6.2f ms  p95 %6.2f ms\n", ordinaryMedian,
              percentile(ordinary, 0.95));
  printFrames("while results stream in", streaming, ordinaryMedian);
  printFrames("scrolling the full list", scrolling, ordinaryMedian);

  // Memory: heap in use around a tab built, measured and placed for 10,000 results.
  {
    auto document = PdfEngine::open(path);
    std::vector<PdfTextMatch> matches;
    {
      testing::FakePdfViewer viewer(document->pageSizes());
      SchedulerSearchHost host;
      auto searcher = makeEngineTextSearcher(std::make_shared<PdfDocumentTextSource>(document),
                                             viewer, host);
      searcher->startSearch(pdfSearchPattern(toUtf16(word)), false, 1);
      runUntil([&] { return searcher->isSearching(); });
      runUntil([&] { return !searcher->isSearching(); }, std::chrono::minutes(5));
      matches = searcher->matches();
      searcher->dispose();
    }
    matches.resize(std::min(matches.size(), kMemoryMatches));
    PdfTextSearcherNotifier notifier(std::make_shared<FixedSearcher>(matches));
    FocusRequest focus;
    runFor(std::chrono::milliseconds(200));
    malloc_trim(0);
    const size_t before = mallinfo2().uordblks;
    auto* tab = Gtk::make_managed<PdfSearchTab>(notifier, focus);
    window.add(*tab);
    tab->show();
    runUntil([&] { return tab->loaded()->entries().fullyMeasured(); }, std::chrono::minutes(2));
    runFor(std::chrono::milliseconds(300));
    const size_t after = mallinfo2().uordblks;
    std::printf("  memory for %zu results              %8.2f MiB (%.0f bytes each, %d entries built)\n",
                matches.size(), (after - before) / 1048576.0,
                static_cast<double>(after - before) / matches.size(),
                tab->loaded()->list().builtEntries());
    window.remove();
    delete tab;
  }

  Scheduler::setInstance(nullptr);
  return 0;
}
