// Measures the viewer on the generated handbook in a 1600 × 1000 window:
//  1. open to the first sharp page on screen, against the engine alone opening the file and
//     rendering what the view shows of that page (same scale, same pixels), and against the same
//     engine work followed by painting the picture in a freshly shown widget of the same window
//     (the display's frame pacing included, as it is for the viewer); runs interleaved;
//  2. frame draw times (median and 95th percentile) while scrolling through the whole handbook,
//     against painting one view-sized image, and the peak page-image memory.
// Prints ratios; the target for the first is at most 1.5.

#include <gtkmm/drawingarea.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "pdf/api/pdf_engine.h"
#include "pdf/api/pdf_image_cache_budget.h"
#include "pdf/viewer/gtk_pdf_viewer_controller.h"
#include "pdf/viewer/pdf_viewer.h"

using namespace vv;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWidth = 1600, kHeight = 1000;
constexpr int kRuns = 11;

std::string handbook() {
  return std::string(VV_SAMPLES_DIR) + "/the-orvalis-handbook.pdf";
}

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t index = std::min(values.size() - 1, size_t(std::ceil(p * values.size())) - 1);
  return values[index];
}

void runUntil(const std::function<bool()>& done) {
  const auto limit = Clock::now() + std::chrono::seconds(60);
  while (!done() && Clock::now() < limit) {
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(200);
  }
}

// What the viewer shows of page 1 on opening: the page at the cover scale of the column, as
// much of it as the view's height holds.
PdfRenderRequest firstViewOfPageOne(PdfDocument& document) {
  const Size page = document.pageSize(0);
  const double scale = kWidth / (page.width + 16);
  const double fullWidth = page.width * scale, fullHeight = page.height * scale;
  return PdfRenderRequest{0, 0, 0, static_cast<int>(std::ceil(fullWidth)),
                          std::min(kHeight, static_cast<int>(std::ceil(fullHeight))), fullWidth,
                          fullHeight};
}

// The engine alone: open, then render the part of page 1 the viewer shows, at the viewer's scale.
double engineOpenAndRender() {
  const auto start = Clock::now();
  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  PdfEngine::openAsync(handbook(), [&](PdfOpenResult opened) {
    const PdfRenderRequest request = firstViewOfPageOne(*opened.document);
    opened.document->renderRegion(request, PdfPriority::visible, [&](PdfRenderResult) {
      std::lock_guard lock(mutex);
      done = true;
      cv.notify_all();
    });
  });
  std::unique_lock lock(mutex);
  cv.wait(lock, [&] { return done; });
  return ms(Clock::now() - start);
}

// The engine's open and render as above, then the picture painted by a widget shown in `window`
// when the work started: what any program pays to put the page on screen.
double engineOpenRenderAndShow(Gtk::Window& window) {
  Gtk::DrawingArea area;
  std::mutex mutex;
  std::shared_ptr<PdfImage> image;
  bool painted = false;
  Clock::time_point paintedAt;
  area.signal_draw().connect([&](const Cairo::RefPtr<Cairo::Context>& cr) {
    std::shared_ptr<PdfImage> shown;
    {
      std::lock_guard lock(mutex);
      shown = image;
    }
    if (!shown) return true;
    auto surface = Cairo::ImageSurface::create(shown->data(), Cairo::FORMAT_ARGB32, shown->width(),
                                               shown->height(), shown->stride());
    cr->set_source(surface, 0, 0);
    cr->paint();
    if (!painted) painted = true, paintedAt = Clock::now();
    return true;
  });
  const auto start = Clock::now();
  window.add(area);
  area.show();
  PdfEngine::openAsync(handbook(), [&](PdfOpenResult opened) {
    const PdfRenderRequest request = firstViewOfPageOne(*opened.document);
    opened.document->renderRegion(request, PdfPriority::visible, [&](PdfRenderResult result) {
      {
        std::lock_guard lock(mutex);
        image = result.value;
      }
      g_idle_add_full(
          G_PRIORITY_HIGH_IDLE,
          [](gpointer data) -> gboolean {
            static_cast<Gtk::DrawingArea*>(data)->queue_draw();
            return G_SOURCE_REMOVE;
          },
          &area, nullptr);
    });
  });
  runUntil([&] { return painted; });
  gdk_display_flush(gdk_display_get_default());
  const double result = ms(paintedAt - start);
  window.remove();
  return result;
}

double viewerOpenToSharp(Gtk::Window& window) {
  GtkPdfViewerController controller;
  const auto start = Clock::now();
  auto viewer = std::make_unique<PdfViewer>(handbook(), PdfViewerParams{}, &controller);
  bool sharp = false;
  Clock::time_point sharpAt;
  viewer->signalFrameDrawn().connect([&](const PdfViewer::Frame& frame) {
    if (frame.sharp && !sharp) sharp = true, sharpAt = Clock::now();
  });
  window.add(*viewer);
  viewer->show();
  runUntil([&] { return sharp; });
  // The frame is on screen once GDK has flushed it.
  gdk_display_flush(gdk_display_get_default());
  const double result = ms(sharpAt - start);
  window.remove();
  return result;
}

// Painting one view-sized image into the window, as a frame that shows a single picture would.
double imagePaint(Gtk::Window& window) {
  // An opaque picture with varied pixels, so that nothing can skip the copy.
  auto image = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, kWidth, kHeight);
  {
    auto* data = image->get_data();
    for (int y = 0; y < kHeight; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(data + y * image->get_stride());
      for (int x = 0; x < kWidth; ++x) row[x] = 0xFF000000u | ((x * 2654435761u) ^ (y * 40503u));
    }
    image->mark_dirty();
  }
  std::vector<double> times;
  Gtk::DrawingArea area;
  area.signal_draw().connect([&](const Cairo::RefPtr<Cairo::Context>& cr) {
    const auto start = Clock::now();
    cr->set_source(image, 0, 0);
    cr->paint();
    times.push_back(ms(Clock::now() - start));
    return true;
  });
  window.add(area);
  area.show();
  for (int i = 0; i < 60; ++i) {
    const size_t before = times.size();
    image->mark_dirty();  // a new picture each frame, as a frame of new content would be
    area.queue_draw();
    runUntil([&] { return times.size() > before; });
  }
  window.remove();
  return percentile(times, 0.5);
}

}  // namespace

int main() {
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "needs an X display (xvfb-run)\n");
    return 1;
  }
  Gtk::Main::init_gtkmm_internals();
  PdfEngine::initialize();
  Gtk::Window window;
  window.set_default_size(kWidth, kHeight);
  window.show();
  runUntil([&] { return window.get_mapped(); });

  // 1. Open to the first sharp page.
  engineOpenAndRender();  // warm the file cache and the engine's font store for both
  std::vector<double> engine, shown, viewer;
  for (int i = 0; i < kRuns; ++i) {
    engine.push_back(engineOpenAndRender());
    shown.push_back(engineOpenRenderAndShow(window));
    viewer.push_back(viewerOpenToSharp(window));
  }
  const double engineMedian = percentile(engine, 0.5), viewerMedian = percentile(viewer, 0.5);
  const double shownMedian = percentile(shown, 0.5);
  std::printf(
      "open to first sharp page: viewer %.1f ms, engine alone %.1f ms, ratio %.2f "
      "(target <= 1.5), medians of %d\n",
      viewerMedian, engineMedian, viewerMedian / engineMedian, kRuns);
  std::printf("  engine and one paint on screen %.1f ms: viewer / that = %.2f\n", shownMedian,
              viewerMedian / shownMedian);
  std::fflush(stdout);

  // 2. Scrolling through the whole handbook at the viewer's opening zoom.
  PdfImageCacheBudget shared(251658240);
  PdfViewerParams params;
  params.maxImageBytesCachedOnMemory = 146800640;
  params.sharedImageBudget = &shared;
  GtkPdfViewerController controller;
  PdfViewer pdf(handbook(), params, &controller);
  std::vector<double> frames;
  int sharpFrames = 0;
  int64_t peakShared = 0;
  pdf.signalFrameDrawn().connect([&](const PdfViewer::Frame& frame) {
    frames.push_back(std::chrono::duration<double, std::milli>(frame.drawTime).count());
    sharpFrames += frame.sharp ? 1 : 0;
    peakShared = std::max(peakShared, shared.usedBytes());
  });
  window.add(pdf);
  pdf.show();
  runUntil([&] { return controller.isReady(); });
  frames.clear();
  sharpFrames = 0;
  const auto start = Clock::now();
  double lastTop = -1;
  int steps = 0;
  while (controller.visibleRect().top() > lastTop) {
    lastTop = controller.visibleRect().top();
    const size_t before = frames.size();
    pdf.scrollBy(0, kHeight / 8.0);  // about 60 px per 16 ms frame at a brisk reading pace
    runUntil([&] { return frames.size() > before; });
    ++steps;
  }
  const double seconds = ms(Clock::now() - start) / 1000;
  window.remove();
  const double paint = imagePaint(window);
  const double median = percentile(frames, 0.5), p95 = percentile(frames, 0.95);
  std::printf(
      "scrolling %d pages in %d steps (%.1f s): frame draw median %.2f ms, p95 %.2f ms; "
      "one view-sized image %.2f ms; ratio median %.2f, p95 %.2f; %d%% of frames sharp\n",
      controller.pageCount(), steps, seconds, median, p95, paint, median / paint, p95 / paint,
      frames.empty() ? 0 : int(100.0 * sharpFrames / frames.size()));
  std::printf("peak page-image memory: viewer %.1f MiB (limit 140), shared %.1f MiB (limit 240)\n",
              pdf.peakImageBytes() / 1048576.0, peakShared / 1048576.0);
  return 0;
}
