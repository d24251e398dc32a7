// The magnifying glass at 4× over the generated handbook in a real viewer, moved by the X
// server's pointer (a private Xvfb, as in the view tests). Prints, against baselines of the same
// run:
//   - the time from a pointer move to a sharp lens (every region under it rendered at the lens's
//     resolution and handed to the glass for its next paint), against the engine rendering
//     regions of the same size and place alone right after (goal: a median ratio of at most 1.3);
//   - frame times while the lens is dragged across text, one step per frame, against an ordinary
//     frame of the same window at rest (goal: a median ratio of at most 1.5);
//   - the renders asked for, cancelled and completed during the drag.
//
//   magnifier_bench

#include <gtkmm/main.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <atomic>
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
  glass->setContent([content](const Cairo::RefPtr<Cairo::Context>& cr, const Rect& area,
                              const MagnifyingGlassLayout& layout, const Rect& source,
                              double magnification) {
    content->paint(cr, area, layout, source, magnification);
  });
  glass->setPrepare([content](const Rect&, const MagnifyingGlassLayout&, const Rect& source,
                              double magnification) { content->prepare(source, magnification); });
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

  // Single moves: pointer down on the lens, one move, until the lens is sharp and painted.
  std::vector<double> toSharp, engineAlone;
  Point centre = glass->layout().center;
  test::x::moveTo(test::x::onScreen(*glass, centre.x, centre.y));
  test::x::buttonDown();
  for (int i = 0; i < kMoves; ++i) {
    centre = {centre.x + (i % 2 == 0 ? 23 : -17), centre.y + 11};
    const Point tip = glass->layout().tip;
    // Frames are counted from the move: the lens is sharp on screen once the frame after its
    // last region arrived has painted.
    timer.record(true);
    const auto start = Clock::now();
    test::x::moveTo(test::x::onScreen(*glass, centre.x, centre.y));
    if (glass->layout().tip == tip) {
      std::fprintf(stderr, "the lens did not follow the pointer\n");
      return 1;
    }
    // Sharp: every region under the lens has arrived and is queued for the next frame's paint.
    runUntil(sharp);
    toSharp.push_back(ms(Clock::now() - start));
    timer.record(false);
    timer.take();
    engineAlone.push_back(engineRenders(*viewer->document(), content->wanted()));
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
  std::printf("  pointer move to sharp lens   median %7.2f ms  vs engine alone %7.2f ms  (%.2f×, goal ≤ 1.3)\n",
              median(toSharp), median(engineAlone), median(toSharp) / median(engineAlone));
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
