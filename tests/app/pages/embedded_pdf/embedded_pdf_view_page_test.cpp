// The PDF page on the handbook under Xvfb: what happens when the viewer is ready, refused and
// damaged files, layouts and the re-fit after a change of layout, page keys, visibility, link
// failures told to the user, and the page indicator.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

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
  EXPECT_TRUE(recorder_.printedContaining("[PdfDownload] Opening " + PdfDocumentConfig::handbook().pdfFileName + " from "));
  ASSERT_TRUE(waitReady());
  EXPECT_NE(holder_->textSearcher(), nullptr);
  EXPECT_NE(holder_->documentRef().value(), nullptr);
  ASSERT_TRUE(runUntil([&] { return holder_->outline().value() != nullptr; }));
  EXPECT_FALSE(holder_->outline().value()->empty());

  // Leaving the page: the holder forgets the document, its searcher and its outline.
  close();
  EXPECT_FALSE(controller().isReady());
  EXPECT_EQ(holder_->textSearcher(), nullptr);
  EXPECT_EQ(holder_->documentRef().value(), nullptr);
  EXPECT_EQ(holder_->outline().value(), nullptr);
}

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

TEST_F(EmbeddedPdfViewPageTest, ADamagedFileShowsTheErrorBannerWithBothReports) {
  const auto path = std::filesystem::temp_directory_path() / "velvarine-page-damaged.pdf";
  std::ofstream(path) << "%PDF-1.7\nnot really a document";
  open(path.string());
  ASSERT_TRUE(runUntil([&] { return recorder_.reports.size() >= 2; }));
  std::vector<std::string> contexts;
  for (const auto& report : recorder_.reports) contexts.push_back(report.context);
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
  PdfLoadingBanner banner(PdfDocumentConfig::handbook(), 1048576 * 3 / 2, std::nullopt);
  EXPECT_EQ(banner.progressLabel().get_text(), "1.5 MB loaded");
}

TEST_F(EmbeddedPdfViewPageTest, ChangingTheLayoutRelaysThePagesAndFitsThem) {
  open();
  ASSERT_TRUE(waitReady());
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
    controller().setZoom(controller().centerPosition(), 3.0);
    session.rememberPageDistribution(c.distribution);
    EXPECT_EQ(controller().pageRects(), c.layout.pageRects);
    EXPECT_EQ(controller().documentSize(), c.layout.documentSize);
    ASSERT_TRUE(runUntil(
        [&] { return std::abs(controller().currentZoom() - controller().coverScale()) < 1e-9; }));
  }
}

TEST_F(EmbeddedPdfViewPageTest, ChangingTheLayoutWhileNotReadyKeepsTheZoom) {
  visibility_.setVisible(false);
  open();
  test::runFor(std::chrono::milliseconds(200));
  ASSERT_FALSE(controller().isReady());
  PdfNavigationSessionState::of(PdfDocumentType::handbook)
      .rememberPageDistribution(PdfPageDistribution::horizontalSingle);
  test::runFor(std::chrono::milliseconds(200));
  EXPECT_FALSE(controller().isReady());
  EXPECT_DOUBLE_EQ(controller().currentZoom(), 1.0);
  EXPECT_EQ(part()->viewer()->renderRequests(), 0u);
}

TEST_F(EmbeddedPdfViewPageTest, PageKeysMoveByPagesKeepingTheZoom) {
  open();
  ASSERT_TRUE(waitReady());
  controller().setZoom(controller().centerPosition(), 2.0);
  int settled = 0;
  auto connection = holder_->pageSettled().addListener([&] { ++settled; });
  auto& canvas = part()->viewer()->canvas();
  struct Case {
    guint key;
    guint state;
    int page;
  } cases[] = {{GDK_KEY_Page_Down, 0, 2}, {GDK_KEY_space, 0, 3},   {GDK_KEY_space, GDK_SHIFT_MASK, 2},
               {GDK_KEY_End, 0, controller().pageCount()}, {GDK_KEY_Page_Up, 0, controller().pageCount() - 1},
               {GDK_KEY_Home, 0, 1}};
  for (const auto& c : cases) {
    test::sendKey(canvas, c.key, c.state);
    ASSERT_TRUE(runUntil([&] { return !holder_->navigationInFlight(); }));
    EXPECT_EQ(controller().pageNumber(), std::optional<int>(c.page)) << c.key;
    EXPECT_DOUBLE_EQ(controller().currentZoom(), 2.0);
  }
  EXPECT_EQ(settled, 6);
  connection.disconnect();
}

// A searcher handle that records its activity.
class ActivitySearcher : public PdfTextSearcherHandle {
 public:
  void setActive(bool active) override { activity.push_back(active); }
  void dispose() override {}
  std::vector<bool> activity;
};

TEST_F(EmbeddedPdfViewPageTest, AHiddenPagePausesTheSearchAndRendersNothing) {
  open();
  ASSERT_TRUE(waitReady());
  auto searcher = std::make_shared<ActivitySearcher>();
  holder_->replaceTextSearcher(searcher);
  EXPECT_EQ(searcher->activity, (std::vector<bool>{true}));

  visibility_.setVisible(false);
  EXPECT_FALSE(page_->isVisible());
  ASSERT_TRUE(runUntil([&] { return searcher->activity.size() == 2; }));
  EXPECT_FALSE(searcher->activity.back());
  const auto requests = part()->viewer()->renderRequests();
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
  const PdfLink ftp{{0, 0, 10, 10}, std::nullopt, "ftp://files.example/a"};
  part()->viewer()->params().onLinkTap(ftp);
  EXPECT_EQ(recorder_.logLines.back(),
            "EmbeddedPdfViewPage: refused PDF link ftp://files.example/a (unsupported scheme).");
  EXPECT_TRUE(part()->transientMessage().isShowing());
  EXPECT_EQ(part()->transientMessage().text(), "Unable to open the link on this device.");

  // Through the shell's message host when there is one; nothing while hidden.
  close();
  std::vector<std::pair<std::string, long>> shown;
  context_.messageHost = [&](const std::string& text, std::chrono::milliseconds duration) {
    shown.emplace_back(text, duration.count());
  };
  open();
  ASSERT_TRUE(waitReady());
  part()->viewer()->params().onLinkTap(ftp);
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, long>>{
                       {"Unable to open the link on this device.", 4000}}));
  EXPECT_FALSE(part()->transientMessage().isShowing());
  visibility_.setVisible(false);
  part()->viewer()->params().onLinkTap(ftp);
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
  EXPECT_EQ(overlay->indicator()->text(), "7 / " + count);

  settings_->setPageNumberOverlayVisible(false);
  EXPECT_EQ(overlay->indicator(), nullptr);
  settings_->setPageNumberOverlayVisible(true);
  ASSERT_NE(overlay->indicator(), nullptr);
  EXPECT_EQ(overlay->indicator()->text(), "7 / " + count);
}

}  // namespace
}  // namespace vv
