// The magnifying glass at 4× over the generated handbook in a real viewer, moved by the X
// server's pointer (a private Xvfb, as in the view tests). Prints, against baselines of the same
// run:
//   - the time from a pointer move to a sharp lens (the frame that paints every region under it
//     at the lens's resolution), against the engine rendering regions of the same size and place
//     alone right after (goal: a median ratio of at most 1.3), and against the floor of any
//     display that paints in frames: the same move with nothing to render, the glass repainted,
//     plus the engine's time;
//   - frame times while the lens is dragged across text, one step per frame, against an ordinary
//     frame of the same window at rest (goal: a median ratio of at most 1.5);
//   - the renders asked for, cancelled and completed during the drag.
//
//   magnifier_bench

#include <gtkmm/main.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/controllers/pdf/shared_pdf_viewer_controller_holder.h"
#include "app/platform/glib_scheduler.h"
#include "app/widgets/magnifying_glass/magnifying_glass_session.h"
#include "app/widgets/magnifying_glass/pdf_magnifier_content.h"
#include "pdf/api/pdf_engine.h"
#include "pdf/viewer/gtk_pdf_viewer_controller.h"
#include "pdf/viewer/pdf_viewer.h"
#include "support/gtk_bench.h"
#include "support/x_input.h"

using namespace vv;
using namespace vv::bench;

namespace {

constexpr int kOrdinaryFrames = 60;
constexpr int kDragFrames = 240;
constexpr int kMoves = 15;

// The engine alone renders `tiles`, each moved by one pixel so that nothing rendered before can
// answer: milliseconds until the last one is done.
double engineRenders(PdfDocument& document, std::vector<PdfMagnifierTile> tiles) {
  for (auto& tile : tiles) tile.x = tile.x > 0 ? tile.x - 1 : tile.x + 1;
  std::atomic<int> done{0}, failed{0};
  std::vector<PdfJobHandle> jobs;
  const auto start = Clock::now();
  for (const auto& tile : tiles) {
    jobs.push_back(document.renderRegion(tile, PdfPriority::visible,
                                         [&done, &failed](PdfRenderResult result) {
                                           if (!result.ok()) ++failed;
                                           ++done;
                                         }));
  }
  runUntil([&] { return done.load() == static_cast<int>(tiles.size()); });
  const double elapsed = ms(Clock::now() - start);
  if (failed.load() > 0) std::fprintf(stderr, "  (%d engine renders failed)\n", failed.load());
  return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  auto app = Gtk::Main(argc, argv);
  PdfEngine::initialize();
  GlibScheduler scheduler;
  Scheduler::setInstance(&scheduler);
  MagnifyingGlassSession::instance().setMagnification(4.0);

  auto owned = std::make_unique<GtkPdfViewerController>();
  GtkPdfViewerController* controller = owned.get();
  SharedPdfViewerControllerHolder holder(std::move(owned));
  Gtk::Window window;
  window.set_default_size(700, 800);
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  auto* viewer = Gtk::make_managed<PdfViewer>(std::string(VV_SAMPLES_DIR) + "/the-orvalis-handbook.pdf",
                                              PdfViewerParams{}, controller);
  overlay->add(*viewer);
  auto* glass = Gtk::make_managed<MagnifyingGlass>(0, Rect{0, 0, 700, 800},
                                                   MagnifyingGlassContent{}, [] {});
  auto content = std::make_shared<PdfMagnifierContent>(holder, *glass, MagnifyingGlassContent{});
  const MagnifyingGlassContent paintContent = [content](const Cairo::RefPtr<Cairo::Context>& cr,
                                                        const Rect& area,
                                                        const MagnifyingGlassLayout& layout,
                                                        const Rect& source, double magnification) {
    content->paint(cr, area, layout, source, magnification);
  };
  const MagnifyingGlassPrepare prepareContent = [content](const Rect&, const MagnifyingGlassLayout&,
                                                          const Rect& source, double magnification) {
    content->prepare(source, magnification);
  };
  glass->setContent(paintContent);
  glass->setPrepare(prepareContent);
  overlay->add_overlay(*glass);
  window.add(*overlay);
  window.show_all();
  if (!runUntil([&] { return viewer->isReady(); })) {
    std::fprintf(stderr, "the viewer did not open the book\n");
    return 1;
  }
  holder.replaceDocumentRef(viewer->document());
  // Page 3: running text.
  controller->goToPage(3);
  runFor(std::chrono::milliseconds(500));
  auto sharp = [&] {
    return !content->wanted().empty() && content->inFlight() == 0 &&
           content->tilesShown() == content->wanted().size();
  };
  if (!runUntil(sharp, std::chrono::seconds(20))) {
    std::fprintf(stderr, "the lens never became sharp (%zu wanted, %zu in flight, %zu shown)\n",
                 content->wanted().size(), content->inFlight(), content->tilesShown());
    return 1;
  }
  FrameTimer timer(window);

  // Ordinary frames: the window redrawn at rest, the lens sharp.
  const std::vector<double> ordinary = timer.ordinaryFrames(window, kOrdinaryFrames);

  // Single moves, the button held on the lens: from the pointer's move to the paint that shows
  // every region under the lens, with nothing but the main loop running meanwhile. The floor of
  // any frame-driven display is the same move with nothing to render: the glass repainted.
  int paints = 0;
  glass->signal_draw().connect_notify([&paints](const Cairo::RefPtr<Cairo::Context>&) { ++paints; },
                                      true);
  auto sendMotion = [](test::x::ScreenPoint p) {
    Display* d = test::x::detail::display();
    XTestFakeMotionEvent(d, -1, static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)),
                         CurrentTime);
    XFlush(d);
  };
  std::vector<double> toSharp, toRepaint, engineAlone;
  Point centre = glass->layout().center;
  test::x::moveTo(test::x::onScreen(*glass, centre.x, centre.y));
  test::x::buttonDown();
  auto move = [&](int i) {
    centre = {centre.x + (i % 2 == 0 ? 23 : -17), centre.y + 11};
    const Point tip = glass->layout().tip;
    const int before = paints;
    const auto start = Clock::now();
    sendMotion(test::x::onScreen(*glass, centre.x, centre.y));
    const bool moved = runUntil(
        [&] { return glass->layout().tip != tip && paints > before && sharp(); },
        std::chrono::seconds(5));
    return moved ? ms(Clock::now() - start) : -1.0;
  };
  for (int i = 0; i < 2 * kMoves; ++i) {
    const bool bare = i % 2 == 1;
    if (bare) {
      // The same glass with nothing to ask for and nothing to paint under it.
      glass->setContent({});
      glass->setPrepare({});
      runFor(std::chrono::milliseconds(50));  // the repaint that follows is not the move's
    }
    const double elapsed = move(i);
    if (elapsed < 0) {
      std::fprintf(stderr, "the lens did not follow the pointer\n");
      return 1;
    }
    if (bare) {
      toRepaint.push_back(elapsed);
      glass->setContent(paintContent);
      glass->setPrepare(prepareContent);
      runUntil(sharp);
    } else {
      toSharp.push_back(elapsed);
      engineAlone.push_back(engineRenders(*viewer->document(), content->wanted()));
    }
    runFor(std::chrono::milliseconds(50));
  }

  // A continuous drag across the text, one step per frame.
  const uint64_t requested = content->rendersRequested();
  const uint64_t cancelled = content->rendersCancelled();
  const uint64_t completed = content->rendersCompleted();
  timer.record(true);
  for (int i = 0; i < kDragFrames; ++i) {
    centre = {centre.x + (i < kDragFrames / 2 ? 1.5 : -1.5), centre.y + 1};
    const size_t frames = timer.count();
    test::x::moveTo(test::x::onScreen(*glass, centre.x, centre.y));
    runUntil([&] { return timer.count() > frames; });
  }
  timer.record(false);
  const std::vector<double> dragging = timer.take();
  test::x::buttonUp();
  runUntil(sharp);

  const double o = median(ordinary);
  std::printf("magnifying glass at 4x over page 3 of the handbook, %zu regions under the lens\n",
              content->wanted().size());
  const double sharpMedian = median(toSharp), engineMedian = median(engineAlone);
  const double repaintMedian = median(toRepaint);
  std::printf("  pointer move to sharp lens   median %7.2f ms  vs engine alone %7.2f ms  (%.2f×, goal ≤ 1.3)\n",
              sharpMedian, engineMedian, sharpMedian / engineMedian);
  std::printf("  pointer move to the glass repainted with nothing to render  median %7.2f ms\n",
              repaintMedian);
  std::printf("  sharp lens vs that repaint + engine alone                    %.2f×\n",
              sharpMedian / (repaintMedian + engineMedian));
  std::printf("  ordinary frame at rest       median %6.2f ms  p95 %6.2f ms\n", o,
              percentile(ordinary, 0.95));
  std::printf("  dragging (%d frames)        median %6.2f ms (%.2f×, goal ≤ 1.5)  p95 %6.2f ms (%.2f×)\n",
              static_cast<int>(dragging.size()), median(dragging), median(dragging) / o,
              percentile(dragging, 0.95), percentile(dragging, 0.95) / o);
  std::printf("  renders during the drag      asked %llu  cancelled %llu  completed %llu\n",
              static_cast<unsigned long long>(content->rendersRequested() - requested),
              static_cast<unsigned long long>(content->rendersCancelled() - cancelled),
              static_cast<unsigned long long>(content->rendersCompleted() - completed));
  window.remove();
  content.reset();
  Scheduler::setInstance(nullptr);
  return 0;
}
