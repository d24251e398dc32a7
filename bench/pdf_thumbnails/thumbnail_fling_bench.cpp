// Flings the thumbnail list of a book of at least 900 pages from its first entry to its last, as
// the Thumbnails tab shows it (660 × 440, one page per entry), and measures every frame of the
// fling (from the frame clock's before-paint to its after-paint) against an ordinary frame of the
// same window at rest (a redraw of everything it shows), measured in the same run. Prints the
// medians and 95th percentiles and their ratios, the images rendered against the pages that were
// on screen during the fling, and the most memory the thumbnails held. Goal: a median ratio of at
// most 2.
//
//   thumbnail_fling_bench [book.pdf]
// Without a path it writes a book of 1,016 pages (the generated handbook eight times over) to the
// temporary folder and removes it afterwards.

#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/controllers/pdf/pdf_image_cache_budget.h"
#include "app/widgets/pdf_thumbnails_tab/pdf_thumbnail_list.h"
#include "pdf/api/pdf_engine.h"
#include "support/gtk_bench.h"

using namespace vv;
using namespace vv::bench;

namespace {

constexpr int kCopies = 8;
constexpr int kOrdinaryFrames = 60;
constexpr double kFlingSeconds = 2.0;

}  // namespace

int main(int argc, char** argv) {
  auto app = Gtk::Main(argc, argv);
  PdfEngine::initialize();
  const BenchBook bench(argc, argv, "thumbnail-bench", kCopies);
  const std::string& path = bench.path();
  auto book = PdfEngine::open(path);
  std::printf("%s: %d pages\n", path.c_str(), book->pageCount());
  if (book->pageCount() < 900) std::printf("  (fewer than 900 pages: the figures say less)\n");

  Gtk::Window window;
  window.set_default_size(660, 440);
  auto* list = Gtk::make_managed<PdfThumbnailList>(book, PdfPageDistribution::verticalSingle,
                                                   [](int) {}, pdfThumbnailImageCacheBytes,
                                                   &sharedPdfImageCacheBudget());
  window.add(*list);
  window.show_all();
  auto adjustment = list->get_vadjustment();
  runUntil([&] { return adjustment->get_upper() > adjustment->get_page_size() * 10; });
  runFor(std::chrono::seconds(1));  // the first view rendered and drawn

  FrameTimer timer(window);
  // Ordinary frames: the window redrawn at rest, every thumbnail on screen already rendered.
  const std::vector<double> ordinary = timer.ordinaryFrames(window, kOrdinaryFrames);

  // The fling: a decelerating glide to the end, one step per frame, as kinetic scrolling moves.
  PdfThumbnailRenderer& renderer = list->renderer();
  const uint64_t renderedBefore = renderer.imagesRendered();
  const uint64_t requestedBefore = renderer.rendersRequested();
  const double end = adjustment->get_upper() - adjustment->get_page_size();
  const double pitch = list->entryPitch();
  std::set<int> seen;
  const auto start = Clock::now();
  bool done = false;
  gtk_widget_add_tick_callback(
      GTK_WIDGET(window.gobj()),
      +[](GtkWidget*, GdkFrameClock*, gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_CONTINUE;
      },
      new std::function<void()>([&] {
        if (done) return;
        const double t = std::min(1.0, std::chrono::duration<double>(Clock::now() - start).count() /
                                           kFlingSeconds);
        adjustment->set_value(end * (1 - std::pow(1 - t, 3)));
        const double top = adjustment->get_value();
        for (int g = static_cast<int>(top / pitch);
             g <= static_cast<int>((top + adjustment->get_page_size() - 1) / pitch); ++g) {
          seen.insert(g);
        }
        if (t >= 1) done = true;
      }),
      nullptr);
  timer.record(true);
  runUntil([&] { return done; });
  runFor(std::chrono::milliseconds(50));
  timer.record(false);
  const std::vector<double> fling = timer.take();
  runFor(std::chrono::seconds(1));  // the last view rendered

  const double ordinaryMedian = percentile(ordinary, 0.5);
  const double flingMedian = percentile(fling, 0.5);
  const double flingP95 = percentile(fling, 0.95);
  std::printf("  ordinary frame        median %6.2f ms  p95 %6.2f ms  (%zu frames)\n",
              ordinaryMedian, percentile(ordinary, 0.95), ordinary.size());
  std::printf("  fling frame           median %6.2f ms  p95 %6.2f ms  max %6.2f ms  (%zu frames)\n",
              flingMedian, flingP95, percentile(fling, 1.0), fling.size());
  std::printf("  ratio median fling / ordinary = %.2f (goal <= 2)\n", flingMedian / ordinaryMedian);
  std::printf("  ratio p95 fling / ordinary median = %.2f\n", flingP95 / ordinaryMedian);
  std::printf("  pages on screen during the fling %zu; renders asked %llu, images rendered %llu\n",
              seen.size(), static_cast<unsigned long long>(renderer.rendersRequested() - requestedBefore),
              static_cast<unsigned long long>(renderer.imagesRendered() - renderedBefore));
  std::printf("  thumbnail memory: peak %.1f MiB of %.0f MiB (now %.1f MiB, %zu images)\n",
              renderer.peakBytes() / 1048576.0, renderer.maxBytes() / 1048576.0,
              renderer.bytes() / 1048576.0, renderer.size());
  return 0;
}
