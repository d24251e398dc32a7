// The PDF page on the handbook under Xvfb: what happens when the viewer is ready, refused and
// damaged files, layouts and the re-fit after a change of layout, visibility, link failures told
// to the user, and the page indicator. Input is in embedded_pdf_page_input_test.cpp.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/controllers/pdf/pdf_text_searcher_handle.h"
#include "app/navigation/pdf_page_layout_geometry.h"
#include "app/pages/embedded_pdf/page_fixture.h"
#include "app/pages/embedded_pdf/pdf_banners.h"
#include "app/widgets/page_indicator/handbook_page_indicator_overlay.h"

namespace vv {
namespace {

using test::runUntil;

class EmbeddedPdfViewPageTest : public test::PdfPageFixture {};

TEST_F(EmbeddedPdfViewPageTest, AReadyViewerGetsASearcherAndTheOutlineAndPublishesTheDocument) {
  open();
  EXPECT_TRUE(recorder_.printedContaining("[PdfDownload] Opening " +
                                          PdfDocumentConfig::handbook().pdfFileName + " from "));
  ASSERT_TRUE(waitReady());
  EXPECT_NE(holder_->textSearcher(), nullptr);
  EXPECT_NE(holder_->documentRef().value(), nullptr);
  // The outline may arrive after the viewer is ready, so it is waited for, whereas the searcher
  // and the document must be there as soon as waitReady() returns.
  ASSERT_TRUE(runUntil([&] { return holder_->outline().value() != nullptr; }));
  EXPECT_FALSE(holder_->outline().value()->empty());

  // Leaving the page: the holder forgets the document, its searcher and its outline.
  close();
  EXPECT_FALSE(controller().isReady());
  EXPECT_EQ(holder_->textSearcher(), nullptr);
  EXPECT_EQ(holder_->documentRef().value(), nullptr);
  EXPECT_EQ(holder_->outline().value(), nullptr);
}

// The path is refused before a viewer is made: viewer() stays null, there is a single report and
// the "Opening" line is never printed.
TEST_F(EmbeddedPdfViewPageTest, ARelativePathShowsTheErrorBannerAndIsReported) {
  open("books/a.pdf");
  ASSERT_NE(part(), nullptr);
  EXPECT_EQ(part()->viewer(), nullptr);
  ASSERT_NE(part()->errorBanner(), nullptr);
  EXPECT_EQ(part()->errorBanner()->titleLabel().get_text(),
            PdfDocumentConfig::handbook().unavailableTitle);
  EXPECT_EQ(part()->errorBanner()->pathLabel().get_text(), "books/a.pdf");
  ASSERT_EQ(recorder_.reports.size(), 1u);
  EXPECT_EQ(recorder_.reports[0].context, "while preparing PDF file books/a.pdf");
  EXPECT_EQ(recorder_.reports[0].error,
            "Invalid argument (filePath): EmbeddedPdfViewPage requires an absolute filesystem "
            "path.");
  EXPECT_FALSE(recorder_.printedContaining("Opening"));
}

// The path is absolute, so this file gets past the check that stops a relative one and fails only
// when it is read. That failure comes later, from the main loop, hence the wait for two reports.
TEST_F(EmbeddedPdfViewPageTest, ADamagedFileShowsTheErrorBannerWithBothReports) {
  const auto path = test::privateTempPath("damaged.pdf");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before open() reads it.
  std::ofstream(path) << "%PDF-1.7\nnot really a document";
  open(path.string());
  ASSERT_TRUE(runUntil([&] { return recorder_.reports.size() >= 2; }));
  std::vector<std::string> contexts;
  for (const auto& report : recorder_.reports) contexts.push_back(report.context);
  // Comparing the whole list fixes the order, rendering before loading, and also fails if a third
  // report has come in by now.
  EXPECT_EQ(contexts, (std::vector<std::string>{"while rendering PDF file " + path.string(),
                                                "while loading PDF file " + path.string()}));
  EXPECT_TRUE(recorder_.printed("[PdfDownload] PdfDownload error: viewer load failed for " +
                                PdfDocumentConfig::handbook().pdfFileName + " from " +
                                path.parent_path().string()));
  EXPECT_FALSE(controller().isReady());
  std::filesystem::remove(path);
}

TEST_F(EmbeddedPdfViewPageTest, TheLoadingBannerShowsTheBooksTextAndTheAmount) {
  VV_REQUIRE_DISPLAY();
  // 1048576 * 3 / 2 is 1572864 bytes, shown as 1.5 MB. Without a total the label says only how
  // much is loaded.
  PdfLoadingBanner banner(PdfDocumentConfig::handbook(), 1048576 * 3 / 2, std::nullopt);
  EXPECT_EQ(banner.progressLabel().get_text(), "1.5 MB loaded");
  // The viewer tells the banner of every new amount read.
  const int64_t mib = 1048576;
  // A total of 0 counts as unknown, just like nullopt, so 3 MiB of 0 reads "3.0 MB loaded" and not
  // "3.0 / 0.0 MB". Amounts are rounded to one decimal: a tenth of a MiB, 104857 bytes, shows as
  // 0.1.
  struct Case {
    int64_t loaded;
    std::optional<int64_t> total;
    const char* shown;
  } cases[] = {
      {mib * 25 / 2, 240 * mib, "12.5 / 240.0 MB"},
      {240 * mib, 240 * mib, "240.0 / 240.0 MB"},
      {3 * mib, 0, "3.0 MB loaded"},
      {mib / 10, std::nullopt, "0.1 MB loaded"},
  };
  for (const auto& c : cases) {
    banner.setLoadingProgress(c.loaded, c.total);
    EXPECT_EQ(banner.progressLabel().get_text(), c.shown);
  }
}

TEST_F(EmbeddedPdfViewPageTest, ChangingTheLayoutRelaysThePagesAndFitsThem) {
  open();
  ASSERT_TRUE(waitReady());
  // The expected layouts are computed from the page sizes the controller itself reports, so the
  // rectangles can be compared exactly.
  const auto sizes = controller().pageSizes();
  auto& session = PdfNavigationSessionState::of(PdfDocumentType::handbook);
  struct Case {
    PdfPageDistribution distribution;
    PdfPageLayout layout;
  } cases[] = {
      {PdfPageDistribution::horizontalSingle, handbookHorizontalPageLayoutGeometry(sizes)},
      {PdfPageDistribution::verticalDouble, handbookVerticalDoublePageLayoutGeometry(sizes)},
      {PdfPageDistribution::verticalSingle, standardSingleColumnPageLayoutGeometry(sizes)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(pdfPageDistributionName(c.distribution));
    // Moves the zoom away from the fitted one first. Otherwise the wait below could succeed on the
    // fit left by the previous case.
    controller().setZoom(controller().centerPosition(), 3.0);
    session.rememberPageDistribution(c.distribution);
    // The new page rectangles must be in place as soon as the distribution is remembered. Only the
    // fit to the cover scale may take some turns of the main loop.
    EXPECT_EQ(controller().pageRects(), c.layout.pageRects);
    EXPECT_EQ(controller().documentSize(), c.layout.documentSize);
    ASSERT_TRUE(runUntil(
        [&] { return std::abs(controller().currentZoom() - controller().coverScale()) < 1e-9; }));
  }
}

TEST_F(EmbeddedPdfViewPageTest, TheTwoPageLayoutShowsItsMarginsClearOnBothSides) {
  open();
  ASSERT_TRUE(waitReady());
  PdfNavigationSessionState::of(PdfDocumentType::handbook)
      .rememberPageDistribution(PdfPageDistribution::verticalDouble);
  // The frame is drawn only after the re-fit, because the margins are measured at the fitted zoom.
  ASSERT_TRUE(runUntil(
      [&] { return std::abs(controller().currentZoom() - controller().coverScale()) < 1e-9; }));
  // A spread: page 4 on the left, page 5 on the right.
  controller().goToPage(4);
  const Rect visible = controller().visibleRect();
  const double zoom = controller().currentZoom();
  // The pixel row through the middle of page 4: the distance from the top of the visible area in
  // document units, times the zoom. Measuring there keeps clear of the gaps between rows of pages.
  const int row = static_cast<int>((controller().pageRect(4)->center().y - visible.y) * zoom);
  const auto frame = test::drawWidget(part()->viewer()->canvas());
  const uint32_t background = test::pixelOf(frame, 0, row);
  // The mask drops the top byte of the pixel and keeps the three colour bytes. This also proves
  // that the leftmost pixel is background, on which the counting below relies.
  ASSERT_EQ(background & 0xFFFFFF, 0x9E9E9Eu);
  // Counts the background pixels from x in the direction of step, up to the first pixel that
  // differs or the edge of the frame.
  auto clearFrom = [&](int x, int step) {
    int clear = 0;
    for (; x >= 0 && x < frame->get_width(); x += step, ++clear) {
      if (test::pixelOf(frame, x, row) != background) break;
    }
    return clear;
  };
  // The margin (8 units at this zoom) shows as background on both sides, beside the shadows.
  const int margin = static_cast<int>(std::floor(8 * zoom));
  EXPECT_GE(clearFrom(0, 1), margin);
  EXPECT_GE(clearFrom(frame->get_width() - 1, -1), margin);
}

TEST_F(EmbeddedPdfViewPageTest, ChangingTheLayoutWhileNotReadyKeepsTheZoom) {
  // Hidden before open(), so the viewer exists but does not become ready and there is no fitted
  // zoom for the layout change to restore.
  visibility_.setVisible(false);
  open();
  test::runFor(std::chrono::milliseconds(200));
  ASSERT_FALSE(controller().isReady());
  PdfNavigationSessionState::of(PdfDocumentType::handbook)
      .rememberPageDistribution(PdfPageDistribution::horizontalSingle);
  // Nothing is expected to happen, so there is no condition to wait for. The main loop runs for a
  // fixed time to give an unwanted load or fit the chance to show up.
  test::runFor(std::chrono::milliseconds(200));
  EXPECT_FALSE(controller().isReady());
  EXPECT_DOUBLE_EQ(controller().currentZoom(), 1.0);
  EXPECT_EQ(part()->viewer()->renderRequests(), 0u);
}

// A searcher handle that records its activity.
class ActivitySearcher : public PdfTextSearcherHandle {
 public:
  // Keeps the calls in order, repeats included, so the length of the list tells how often the page
  // switched the search.
  void setActive(bool active) override { activity.push_back(active); }
  void dispose() override {}
  std::vector<bool> activity;
};

TEST_F(EmbeddedPdfViewPageTest, AHiddenPagePausesTheSearchAndRendersNothing) {
  open();
  ASSERT_TRUE(waitReady());
  auto searcher = std::make_shared<ActivitySearcher>();
  holder_->replaceTextSearcher(searcher);
  // A searcher put in while the page is visible is made active at once, without waiting for a
  // change of visibility.
  EXPECT_EQ(searcher->activity, (std::vector<bool>{true}));

  visibility_.setVisible(false);
  EXPECT_FALSE(page_->isVisible());
  ASSERT_TRUE(runUntil([&] { return searcher->activity.size() == 2; }));
  EXPECT_FALSE(searcher->activity.back());
  // Taken once the search has paused, so requests made while the page was still visible are not
  // held against the hidden one.
  const auto requests = part()->viewer()->renderRequests();
  // Going to a distant page would normally call for new renders. While hidden the count must stay
  // put, and once the page is shown again it must grow.
  controller().goToPage(40);
  test::runFor(std::chrono::milliseconds(200));
  EXPECT_EQ(part()->viewer()->renderRequests(), requests);

  visibility_.setVisible(true);
  ASSERT_TRUE(runUntil([&] { return searcher->activity.size() == 3; }));
  EXPECT_TRUE(searcher->activity.back());
  ASSERT_TRUE(runUntil([&] { return part()->viewer()->renderRequests() > requests; }));
}

TEST_F(EmbeddedPdfViewPageTest, AnUnopenableLinkIsToldWhileThePageIsVisible) {
  open();
  ASSERT_TRUE(waitReady());
  // A link with no destination in the document, only an address whose scheme is refused. Calling
  // onLinkTap directly tests the handling without a pointer or a real link on a page.
  const PdfLink ftp{{0, 0, 10, 10}, std::nullopt, "ftp://files.example/a"};
  part()->viewer()->params().onLinkTap(ftp);
  EXPECT_EQ(recorder_.logLines.back(),
            "EmbeddedPdfViewPage: refused PDF link ftp://files.example/a (unsupported scheme).");
  EXPECT_TRUE(part()->transientMessage().isShowing());
  EXPECT_EQ(part()->transientMessage().text(), "Unable to open the link on this device.");

  // Through the shell's message host when there is one; nothing while hidden.
  close();
  std::vector<std::pair<std::string, long>> shown;
  // Set between close() and open(), so the page opened next has the host from the start.
  context_.messageHost = [&](const std::string& text, std::chrono::milliseconds duration) {
    shown.emplace_back(text, duration.count());
  };
  open();
  ASSERT_TRUE(waitReady());
  part()->viewer()->params().onLinkTap(ftp);
  // The host gets the same text as the page's own message, with a duration of 4000 ms, and the
  // page's own message stays hidden.
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, long>>{
                       {"Unable to open the link on this device.", 4000}}));
  EXPECT_FALSE(part()->transientMessage().isShowing());
  visibility_.setVisible(false);
  part()->viewer()->params().onLinkTap(ftp);
  // Still the one message from before: the tap on the hidden page added none.
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(EmbeddedPdfViewPageTest, ThePageIndicatorFollowsTheViewerAndTheSetting) {
  open();
  auto* overlay = part()->pageIndicator();
  ASSERT_NE(overlay, nullptr);
  ASSERT_NE(overlay->indicator(), nullptr);
  EXPECT_EQ(overlay->indicator()->text(), std::nullopt);  // before the document has loaded
  ASSERT_TRUE(waitReady());
  const std::string count = std::to_string(controller().pageCount());
  EXPECT_EQ(overlay->indicator()->text(), "1 / " + count);
  controller().goToPage(7);
  // The label follows the page change directly, with no wait for the main loop.
  EXPECT_EQ(overlay->indicator()->text(), "7 / " + count);

  settings_->setPageNumberOverlayVisible(false);
  // Switching the setting off removes the inner indicator while the overlay around it stays. The
  // indicator is therefore fetched from the overlay each time, as a pointer kept from before would
  // be stale.
  EXPECT_EQ(overlay->indicator(), nullptr);
  settings_->setPageNumberOverlayVisible(true);
  ASSERT_NE(overlay->indicator(), nullptr);
  // The new indicator shows the current page straight away, although no page change has happened
  // since it was made.
  EXPECT_EQ(overlay->indicator()->text(), "7 / " + count);
}

}  // namespace
}  // namespace vv
