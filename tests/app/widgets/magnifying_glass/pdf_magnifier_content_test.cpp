// The magnifying glass over the generated handbook in a real viewer: the lens asks the engine for
// exactly the part of the page under it at the lens's resolution and paints it; with the tip
// between two pages it renders a region of each; a new magnification renders again at the new
// scale; link areas and search matches under the lens are painted.

#include "app/widgets/magnifying_glass/pdf_magnifier_content.h"

#include <gtest/gtest.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>


#include "app/controllers/pdf/pdf_text_searcher_handle.h"
#include "app/controllers/pdf/shared_pdf_viewer_controller_holder.h"
#include "app/platform/glib_scheduler.h"
#include "app/widgets/magnifying_glass/magnifying_glass_session.h"
#include "pdf/api/pdf_engine.h"
#include "pdf/viewer/pdf_samples.h"
#include "pdf/viewer/gtk_pdf_viewer_controller.h"
#include "pdf/viewer/pdf_viewer.h"
#include "support/gtkmm_harness.h"

namespace vv {
namespace {

// A searcher with one match filling the middle half of page 2, in the colour the test sets.
class OneMatchSearcher : public PdfTextSearcherHandle {
 public:
  const std::vector<PdfTextMatch>& matches() const override { return matches_; }
  void paintMatches(const PdfMatchPaintSink& canvas, const Rect& pageRect,
                    int pageNumber) const override {
    if (pageNumber != 2) return;
    canvas({pageRect.x + pageRect.width / 4, pageRect.y + pageRect.height / 4, pageRect.width / 2,
            pageRect.height / 2},
           color);
  }
  sigc::connection addListener(sigc::slot<void()> listener) override {
    return changed.connect(listener);
  }
  void dispose() override {}

  PdfColor color{0, 0, 0xFF, 0xFF};
  sigc::signal<void()> changed;

 private:
  std::vector<PdfTextMatch> matches_{PdfTextMatch{}};
};

class PdfMagnifierContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    Scheduler::setInstance(&scheduler_);
    PdfEngine::initialize();
    MagnifyingGlassSession::instance().reset();
    auto owned = std::make_unique<GtkPdfViewerController>();
    controller_ = owned.get();
    holder_ = std::make_unique<SharedPdfViewerControllerHolder>(std::move(owned));
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(700, 800);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    viewer_ = Gtk::make_managed<PdfViewer>(test::handbookPath(), PdfViewerParams{}, controller_);
    overlay->add(*viewer_);
    glass_ = Gtk::make_managed<MagnifyingGlass>(0, Rect{0, 0, 700, 800}, MagnifyingGlassContent{},
                                                [] {});
    content_ = std::make_shared<PdfMagnifierContent>(
        *holder_, *glass_, MagnifyingGlassContent{},
        [] { return PdfViewerColor{0, 1, 0, 0.6}; });
    glass_->setContent([content = content_](const Cairo::RefPtr<Cairo::Context>& cr,
                                            const Rect& area, const MagnifyingGlassLayout& layout,
                                            const Rect& source, double magnification) {
      content->paint(cr, area, layout, source, magnification);
    });
    overlay->add_overlay(*glass_);
    window_->add(*overlay);
    test::showAndWait(*window_);
    ASSERT_TRUE(test::runUntil([&] { return viewer_->isReady(); }));
    holder_->replaceDocumentRef(viewer_->document());
    glass_->queue_draw();
  }
  void TearDown() override {
    window_.reset();
    content_.reset();
    Scheduler::setInstance(nullptr);
  }
  bool settled() {
    return test::runUntil([&] {
      return !content_->wanted().empty() && content_->inFlight() == 0 &&
             content_->tilesShown() == content_->wanted().size();
    });
  }

  GlibScheduler scheduler_;
  GtkPdfViewerController* controller_ = nullptr;
  std::unique_ptr<SharedPdfViewerControllerHolder> holder_;
  std::unique_ptr<Gtk::Window> window_;
  PdfViewer* viewer_ = nullptr;
  MagnifyingGlass* glass_ = nullptr;
  std::shared_ptr<PdfMagnifierContent> content_;
};

TEST_F(PdfMagnifierContentTest, RendersExactlyThePartUnderTheLensAtItsResolution) {
  ASSERT_TRUE(settled());
  ASSERT_EQ(content_->wanted().size(), 1u);
  const PdfMagnifierTile tile = content_->wanted()[0];
  const double zoom = controller_->currentZoom();
  const double scale = zoom * 2.0 * glass_->get_scale_factor();
  const Rect page = controller_->pageRects()[tile.pageIndex];
  EXPECT_NEAR(tile.fullWidth, page.width * scale, 1e-6);
  // The region is the lens's source square (2 r / m = 90 pixels of the view), in page pixels.
  EXPECT_NEAR(tile.width, 90.0 / zoom * scale, 2);
  EXPECT_NEAR(tile.height, 90.0 / zoom * scale, 2);
  EXPECT_GE(content_->rendersCompleted(), 1u);

  // Each step of magnification renders again at the new scale.
  const uint64_t before = content_->rendersRequested();
  const double fullBefore = tile.fullWidth;
  glass_->_stepMagnification(true);
  ASSERT_TRUE(test::runUntil([&] { return content_->wanted()[0].fullWidth != fullBefore; }));
  ASSERT_TRUE(settled());
  EXPECT_GT(content_->rendersRequested(), before);
  EXPECT_NEAR(content_->wanted()[0].fullWidth, page.width * zoom * 2.5 * glass_->get_scale_factor(),
              1e-6);
}

TEST_F(PdfMagnifierContentTest, BetweenTwoPagesARegionOfEach) {
  ASSERT_TRUE(settled());
  // Drag the lens so that its tip lies in the gap below the first page.
  const Rect first = controller_->pageRects()[0];
  const Rect second = controller_->pageRects()[1];
  const auto gap = content_->documentToGlobal({first.center().x, (first.bottom() + second.top()) / 2});
  ASSERT_TRUE(gap.has_value());
  // Scroll the viewer so that the gap is well inside the window first.
  viewer_->scrollBy(0, gap->y - 400);
  test::drain();
  const auto moved = content_->documentToGlobal({first.center().x, (first.bottom() + second.top()) / 2});
  ASSERT_TRUE(moved.has_value());
  const MagnifyingGlassLayout& layout = glass_->layout();
  test::x::drag(*glass_, {layout.center.x, layout.center.y},
                {layout.center.x + moved->x - layout.tip.x, layout.center.y + moved->y - layout.tip.y});
  test::drain();
  ASSERT_TRUE(settled());
  ASSERT_EQ(content_->wanted().size(), 2u);
  EXPECT_EQ(content_->wanted()[0].pageIndex, 0);
  EXPECT_EQ(content_->wanted()[1].pageIndex, 1);
  EXPECT_EQ(content_->tilesShown(), 2u);
}

TEST_F(PdfMagnifierContentTest, LinkAreasUnderTheLensAreTinted) {
  ASSERT_TRUE(settled());
  // The contents page links to the chapters; put the tip in the middle of its first link.
  const std::vector<PdfLink> links = viewer_->document()->links(1);
  ASSERT_FALSE(links.empty());
  const Rect page = controller_->pageRects()[1];
  const Size points = controller_->pageSizes()[1];
  const Point target{page.left() + links[0].rect.center().x * page.width / points.width,
                     page.top() + links[0].rect.center().y * page.height / points.height};
  auto at = content_->documentToGlobal(target);
  ASSERT_TRUE(at.has_value());
  viewer_->scrollBy(0, at->y - 450);
  test::drain();
  at = content_->documentToGlobal(target);
  ASSERT_TRUE(at.has_value());
  const MagnifyingGlassLayout& layout = glass_->layout();
  test::x::drag(*glass_, {layout.center.x, layout.center.y},
                {layout.center.x + at->x - layout.tip.x, layout.center.y + at->y - layout.tip.y});
  test::drain();
  ASSERT_TRUE(test::runUntil([&] { return content_->hasLinksOf(1); }));
  ASSERT_TRUE(settled());
  test::runFor(std::chrono::milliseconds(100));
  const Point c = glass_->layout().center;
  auto shot = Gdk::Pixbuf::create(window_->get_window(), static_cast<int>(c.x),
                                  static_cast<int>(c.y), 1, 1);
  const uint32_t pixel = test::pixelAt(shot, 0, 0);
  const int red = pixel >> 16 & 0xFF, green = pixel >> 8 & 0xFF, blue = pixel & 0xFF;
  EXPECT_GT(green, red + 60) << std::hex << pixel;
  EXPECT_GT(green, blue + 60) << std::hex << pixel;
}

TEST_F(PdfMagnifierContentTest, SearchMatchesUnderTheLensArePaintedAndFollowTheSearcher) {
  ASSERT_TRUE(settled());
  auto searcher = std::make_shared<OneMatchSearcher>();
  holder_->replaceTextSearcher(searcher);
  // The tip on the middle of page 2.
  const Point target = controller_->pageRects()[1].center();
  viewer_->scrollBy(0, content_->documentToGlobal(target)->y - 450);
  test::drain();
  const auto at = content_->documentToGlobal(target);
  ASSERT_TRUE(at.has_value());
  const MagnifyingGlassLayout& layout = glass_->layout();
  test::x::drag(*glass_, {layout.center.x, layout.center.y},
                {layout.center.x + at->x - layout.tip.x, layout.center.y + at->y - layout.tip.y});
  ASSERT_TRUE(settled());
  test::runFor(std::chrono::milliseconds(100));
  auto centre = [&] {
    const Point c = glass_->layout().center;
    auto shot = Gdk::Pixbuf::create(window_->get_window(), static_cast<int>(c.x),
                                    static_cast<int>(c.y), 1, 1);
    return test::pixelAt(shot, 0, 0) & 0xFFFFFF;
  };
  EXPECT_EQ(centre(), 0x0000FFu);
  // A change of the searcher (a new current match, say) repaints the lens.
  searcher->color = {0xFF, 0, 0, 0xFF};
  searcher->changed.emit();
  test::runFor(std::chrono::milliseconds(100));
  EXPECT_EQ(centre(), 0xFF0000u);
  holder_->replaceTextSearcher(nullptr);
  test::runFor(std::chrono::milliseconds(100));
  EXPECT_NE(centre(), 0xFF0000u);
}

}  // namespace
}  // namespace vv
