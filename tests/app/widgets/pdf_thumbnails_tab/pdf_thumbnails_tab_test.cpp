// The Thumbnails tab in a window on both generated books, driven through the X server: its texts,
// the groups of each layout and where spread pages sit, taps that move the viewer keeping the
// zoom (and none before the viewer is ready), sideways scrolling in the horizontal layout, and
// renders that only cover what is near the view, show a placeholder until they arrive and count
// against the shared image budget.

#include "app/widgets/pdf_thumbnails_tab/pdf_thumbnails_tab.h"

#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "app/controllers/pdf/pdf_image_cache_budget.h"
#include "app/controllers/pdf/shared_pdf_viewer_controller_holder.h"
#include "app/navigation/fake_pdf_viewer.h"
#include "app/platform/glib_scheduler.h"
#include "pdf/api/pdf_engine.h"
#include "pdf/viewer/pdf_samples.h"
#include "support/empty_pdf_document.h"
#include "support/gtkmm_harness.h"

namespace vv {
namespace {

using testing::FakePdfViewer;

// A book whose pages never finish rendering: what shows while an image is pending.
class StalledDocument : public test::EmptyPdfDocument {
 public:
  explicit StalledDocument(std::vector<Size> sizes) : sizes_(std::move(sizes)) {}
  int pageCount() const override { return static_cast<int>(sizes_.size()); }
  const std::vector<Size>& pageSizes() const override { return sizes_; }
  PdfJobHandle renderRegion(const PdfRenderRequest&, PdfPriority, PdfRenderCallback) override {
    ++renders;
    return {};
  }
  int renders = 0;

 private:
  std::vector<Size> sizes_;
};

class PdfThumbnailsTabTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    Scheduler::setInstance(&scheduler_);
    PdfEngine::initialize();
    book_ = PdfEngine::open(test::samplePath(GetParam()));
    auto fake = std::make_unique<FakePdfViewer>(book_->pageSizes());
    viewer_ = fake.get();
    viewer_->setReady(true);
    holder_ = std::make_unique<SharedPdfViewerControllerHolder>(std::move(fake));
    holder_->pageSettled().addListener([this] { ++settled_; });
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(420, 600);
    tab_ = Gtk::make_managed<PdfThumbnailsTab>(holder_->documentRef(), *holder_, distribution_);
    window_->add(*tab_);
    test::showAndWait(*window_);
  }
  void TearDown() override {
    window_.reset();
    Scheduler::setInstance(nullptr);
  }

  void load(PdfPageDistribution distribution) {
    distribution_.setValue(distribution);
    holder_->replaceDocumentRef(book_);
    test::drain();
    ASSERT_NE(list(), nullptr);
    ASSERT_TRUE(test::runUntil([&] {
      return list()->cardFor(0) != nullptr && list()->cardFor(0)->get_allocated_width() > 1;
    }));
    test::drain();
  }
  PdfThumbnailList* list() { return dynamic_cast<PdfThumbnailList*>(tab_->content()); }
  PdfThumbnailTile& tile(size_t group, size_t index) {
    return *list()->cardFor(group)->tiles().at(index);
  }
  // Waits until every page of the groups [first, last] is drawn from its rendering.
  bool waitForImages(size_t first, size_t last) {
    return test::runUntil([&] {
      for (size_t g = first; g <= last; ++g) {
        PdfThumbnailGroupCard* card = list()->cardFor(g);
        if (card == nullptr) return false;
        for (size_t i = 0; i < card->group().size(); ++i) {
          if (!card->tiles()[i]->pageView().showsImage()) return false;
        }
      }
      return true;
    });
  }
  // The groups whose entries overlap the view now.
  std::pair<size_t, size_t> groupsInView() {
    auto adjustment = list()->isHorizontal() ? list()->get_hadjustment() : list()->get_vadjustment();
    const double pitch = list()->entryPitch();
    const size_t first = static_cast<size_t>(adjustment->get_value() / pitch);
    const size_t last = std::min(
        list()->groups().size() - 1,
        static_cast<size_t>((adjustment->get_value() + adjustment->get_page_size() - 1) / pitch));
    return {first, last};
  }

  GlibScheduler scheduler_;
  std::shared_ptr<PdfDocument> book_;
  FakePdfViewer* viewer_ = nullptr;
  std::unique_ptr<SharedPdfViewerControllerHolder> holder_;
  ValueNotifier<PdfPageDistribution> distribution_{PdfPageDistribution::verticalSingle};
  std::unique_ptr<Gtk::Window> window_;
  PdfThumbnailsTab* tab_ = nullptr;
  int settled_ = 0;
};

TEST_P(PdfThumbnailsTabTest, SaysWhatIsMissingThenShowsTheBookOrThatItHasNoPages) {
  EXPECT_TRUE(tab_->message().get_visible());
  EXPECT_EQ(tab_->message().get_text(), "Thumbnails become available once the PDF loads.");
  EXPECT_EQ(tab_->content(), nullptr);

  holder_->replaceDocumentRef(book_);
  test::drain();
  window_->show_all();  // as the popover shows its body
  EXPECT_FALSE(tab_->message().get_visible());
  ASSERT_NE(list(), nullptr);
  EXPECT_EQ(list()->groups().size(), static_cast<size_t>(book_->pageCount()));

  holder_->replaceDocumentRef(std::make_shared<test::EmptyPdfDocument>());
  test::drain();
  auto* text = dynamic_cast<Gtk::Label*>(tab_->content());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->get_text(), "This document has no pages.");
  EXPECT_TRUE(text->get_mapped());

  holder_->replaceDocumentRef(nullptr);
  test::drain();
  EXPECT_TRUE(tab_->message().get_visible());
  EXPECT_EQ(tab_->content(), nullptr);
}

TEST_P(PdfThumbnailsTabTest, SpreadsMeetInTheMiddleAndLonePagesAreCentred) {
  load(PdfPageDistribution::verticalDouble);
  const int pages = book_->pageCount();
  const auto& groups = list()->groups();
  ASSERT_EQ(groups.size(), static_cast<size_t>(pages / 2 + 1));
  EXPECT_EQ(list()->cardFor(0)->label().get_text(), "1");
  EXPECT_EQ(list()->cardFor(1)->label().get_text(), "2-3");

  const double margin = PdfPageThumbnailView::kShadowMargin;
  PdfPageThumbnailView& left = tile(1, 0).pageView();
  PdfPageThumbnailView& right = tile(1, 1).pageView();
  EXPECT_EQ(tile(1, 0).page(), 2);
  EXPECT_NEAR(left.pageRect().right(), left.get_allocated_width() - margin, 1);
  EXPECT_NEAR(right.pageRect().left(), margin, 1);
  // Tiles share the row equally; pages fill the 220-pixel box or the tile's width.
  EXPECT_EQ(left.get_allocated_width(), right.get_allocated_width());
  EXPECT_EQ(left.get_allocated_height(), PdfThumbnailTile::kImageBoxHeight);
  PdfPageThumbnailView& first = tile(0, 0).pageView();
  EXPECT_NEAR(first.pageRect().center().x, first.get_allocated_width() / 2.0, 1);

  // The last entry: a lone page (centred) when the count is even, a spread otherwise.
  list()->scrollToGroup(groups.size() - 1);
  ASSERT_TRUE(test::runUntil([&] { return list()->cardFor(groups.size() - 1) != nullptr; }));
  test::drain();
  PdfThumbnailGroupCard& last = *list()->cardFor(groups.size() - 1);
  if (pages % 2 == 0) {
    EXPECT_EQ(last.label().get_text(), std::to_string(pages));
    PdfPageThumbnailView& lone = last.tiles()[0]->pageView();
    EXPECT_NEAR(lone.pageRect().center().x, lone.get_allocated_width() / 2.0, 1);
  } else {
    EXPECT_EQ(last.label().get_text(), std::to_string(pages - 1) + "-" + std::to_string(pages));
  }
}

TEST_P(PdfThumbnailsTabTest, ATapGoesToThePageKeepingTheZoomInEveryLayout) {
  viewer_->setZoomValue(1.75);
  int expectedSettled = 0;
  for (PdfPageDistribution distribution :
       {PdfPageDistribution::verticalSingle, PdfPageDistribution::verticalDouble,
        PdfPageDistribution::horizontalSingle}) {
    SCOPED_TRACE(static_cast<int>(distribution));
    load(distribution);
    PdfThumbnailTile& target = tile(1, 0);
    const int page = target.page();
    test::click(target.pageView());
    ASSERT_TRUE(test::runUntil([&] { return settled_ == expectedSettled + 1; }));
    ++expectedSettled;
    ASSERT_EQ(viewer_->destinations.size(), static_cast<size_t>(expectedSettled));
    EXPECT_EQ(viewer_->destinations.back().pageNumber, page);
    EXPECT_DOUBLE_EQ(viewer_->currentZoom(), 1.75);
    EXPECT_EQ(tab_->content(), list());  // the tab stays as it was
  }
}

TEST_P(PdfThumbnailsTabTest, ATapBeforeTheViewerIsReadyDoesNothing) {
  load(PdfPageDistribution::verticalSingle);
  viewer_->setReady(false);
  test::click(tile(1, 0).pageView());
  test::runFor(std::chrono::milliseconds(100));
  EXPECT_EQ(settled_, 0);
  EXPECT_TRUE(viewer_->destinations.empty());
}

TEST_P(PdfThumbnailsTabTest, TheHorizontalLayoutScrollsSidewaysWith160PixelEntries) {
  load(PdfPageDistribution::verticalSingle);
  EXPECT_FALSE(list()->isHorizontal());
  // Entries take the list's whole width (beside its scroll bar), less the card's padding.
  const int padding = 2 * 8;
  EXPECT_EQ(tile(0, 0).get_allocated_width(), list()->get_child()->get_allocated_width() - padding);

  load(PdfPageDistribution::horizontalSingle);
  ASSERT_TRUE(list()->isHorizontal());
  EXPECT_EQ(tile(0, 0).get_allocated_width(), PdfThumbnailList::kHorizontalEntryWidth - padding);
  EXPECT_DOUBLE_EQ(list()->entryPitch(), 168);
  auto across = list()->get_hadjustment();
  EXPECT_GT(across->get_upper(), across->get_page_size());
  // The wheel turns the list sideways.
  test::x::wheel(*list(), {100, 100}, 3);
  ASSERT_TRUE(test::runUntil([&] { return across->get_value() > 0; }));
  EXPECT_DOUBLE_EQ(list()->get_vadjustment()->get_value(), 0);
}

TEST_P(PdfThumbnailsTabTest, OnlyPagesNearTheViewAreRenderedWithinTheSharedBudget) {
  PdfImageCacheBudget& budget = sharedPdfImageCacheBudget();
  const int64_t usedBefore = budget.usedBytes();
  load(PdfPageDistribution::verticalSingle);
  auto [first, last] = groupsInView();
  ASSERT_TRUE(waitForImages(first, last));
  PdfThumbnailRenderer& renderer = list()->renderer();
  // The book has far more pages than the view and its margins hold.
  const size_t cards = list()->cards().size();
  EXPECT_LT(cards, list()->groups().size());
  EXPECT_LE(renderer.rendersRequested(), cards);
  EXPECT_GE(renderer.imagesRendered(), last - first + 1);
  EXPECT_EQ(budget.usedBytes() - usedBefore, renderer.bytes());

  // The page is a real rendering: white paper with ink on it.
  const ThumbnailKey key = tile(0, 0).pageView().renderKey();
  auto image = renderer.image(key);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->get_height(), key.height);
  const int ink = test::inkIn(image, 0, 0, image->get_width(), image->get_height());
  EXPECT_GT(ink, 0);
  EXPECT_LT(ink, image->get_width() * image->get_height());

  // Jumping to the end renders the end, not everything between.
  const uint64_t before = renderer.rendersRequested();
  list()->scrollToGroup(list()->groups().size() - 1);
  test::drain();
  std::tie(first, last) = groupsInView();
  ASSERT_TRUE(waitForImages(first, last));
  EXPECT_LE(renderer.rendersRequested() - before, cards);

  // Leaving the book gives every byte back.
  holder_->replaceDocumentRef(nullptr);
  test::drain();
  EXPECT_EQ(budget.usedBytes(), usedBefore);
}

TEST_P(PdfThumbnailsTabTest, AFlingRendersNothingUntilItSlowsThenWhereItRests) {
  load(PdfPageDistribution::verticalSingle);
  auto [first, last] = groupsInView();
  ASSERT_TRUE(waitForImages(first, last));
  PdfThumbnailRenderer& renderer = list()->renderer();
  const uint64_t before = renderer.rendersRequested();
  auto adjustment = list()->get_vadjustment();
  const double end = adjustment->get_upper() - adjustment->get_page_size();
  // A view length every few milliseconds, each step drawn: far too fast to see a page.
  for (double value = 0; value < end; value += adjustment->get_page_size()) {
    adjustment->set_value(value);
    test::runFor(std::chrono::milliseconds(8));
  }
  // Only the first step, before any speed is known, asks for the one view it shows.
  EXPECT_TRUE(renderer.isHeld());
  EXPECT_LE(renderer.rendersRequested() - before, last - first + 2);
  adjustment->set_value(end);
  std::tie(first, last) = groupsInView();
  ASSERT_TRUE(waitForImages(first, last));
  EXPECT_FALSE(renderer.isHeld());
}

TEST_P(PdfThumbnailsTabTest, APendingPageShowsAPlaceholderOfItsSize) {
  auto stalled = std::make_shared<StalledDocument>(book_->pageSizes());
  holder_->replaceDocumentRef(stalled);
  test::drain();
  ASSERT_NE(list(), nullptr);
  ASSERT_TRUE(test::runUntil([&] { return list()->cardFor(0) != nullptr && stalled->renders > 0; }));
  PdfPageThumbnailView& view = tile(0, 0).pageView();
  EXPECT_TRUE(view.isPending());
  EXPECT_FALSE(view.showsImage());
  const Rect rect = view.pageRect();
  const Size page = book_->pageSize(0);
  EXPECT_NEAR(rect.width / rect.height, page.width / page.height, 0.02);
  auto drawn = test::drawWidget(view);
  const uint32_t middle = test::pixelOf(drawn, static_cast<int>(rect.center().x),
                                        static_cast<int>(rect.center().y));
  EXPECT_EQ(middle & 0xFFFFFF, 0xF0F0F0u);
  // Closing the tab's book drops the request.
  holder_->replaceDocumentRef(nullptr);
  test::drain();
  EXPECT_EQ(tab_->content(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Books, PdfThumbnailsTabTest,
                         ::testing::Values("the-orvalis-handbook.pdf", "user-manual.pdf"),
                         [](const auto& info) {
                           return std::string(info.param).find("handbook") != std::string::npos
                                      ? std::string("Handbook")
                                      : std::string("Manual");
                         });

}  // namespace
}  // namespace vv
