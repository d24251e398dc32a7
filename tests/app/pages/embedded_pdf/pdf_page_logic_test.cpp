// The PDF page's logic without a display: absolute paths under both rule sets, the loading
// banner's amounts, the layout hooks at the book's coordinates, the link colour, search-match
// painting and the viewer events' effect on the holder.

#include <gtest/gtest.h>

#include <cairomm/context.h>
#include <cairomm/surface.h>

#include "app/controllers/pdf/pdf_text_searcher_handle.h"
#include "app/controllers/pdf/shared_pdf_viewer_controller_holder.h"
#include "app/navigation/fake_pdf_viewer.h"
#include "app/pages/embedded_pdf/handbook_pdf_viewer_params.h"
#include "app/pages/embedded_pdf/page_test_support.h"
#include "app/pages/embedded_pdf/pdf_banners.h"
#include "app/pages/embedded_pdf/pdf_file_paths.h"
#include "app/pages/embedded_pdf/pdf_viewer_events.h"
#include "base/error_text.h"
#include "support/empty_pdf_document.h"

namespace vv {
namespace {

// Exercises the helpers behind the PDF page one by one, with plain values, a fake viewer and a
// small image surface in place of a window. The path, text, layout and colour tests compare
// results with worked numbers. The later ones centre on the holder: painting reads its searcher, a
// finished load sets its document, and a change to no document empties it.
TEST(IsAbsolutePdfFilePath, TriesPosixAndWindowsRules) {
  struct Case {
    const char* path;
    bool absolute;
  } cases[] = {
      {"/home/a/books/a.pdf", true},  {"C:\\books\\a.pdf", true}, {"d:/books/a.pdf", true},
      {"\\\\server\\share\\a.pdf", true}, {"\\books\\a.pdf", true}, {"books/a.pdf", false},
      {"a.pdf", false},               {"C:a.pdf", false},         {"", false},
  };
  // Passing either rule set is enough. "\books\a.pdf" has a root but no drive and counts as
  // absolute, while "C:a.pdf" has a drive but no root and does not.
  for (const auto& c : cases) EXPECT_EQ(isAbsolutePdfFilePath(c.path), c.absolute) << c.path;
}

TEST(PdfFileDirectory, NamesTheFolderUnderTheMatchingRules) {
  EXPECT_EQ(pdfFileDirectory("/home/a/books/a.pdf"), "/home/a/books");
  EXPECT_EQ(pdfFileDirectory("/a.pdf"), "/");
  EXPECT_EQ(pdfFileDirectory("C:\\books\\a.pdf"), "C:\\books");
  // The root keeps its separator, as "/" does above; "C:" alone would be a relative path.
  EXPECT_EQ(pdfFileDirectory("C:\\a.pdf"), "C:\\");
  // Under the Posix rules a backslash is an ordinary character, so the whole path is one file name
  // in the current folder. That is why the rule set must be chosen from the path.
  EXPECT_EQ(_posixPathContext().dirname("C:\\books\\a.pdf"), ".");
}

TEST(PdfLoadingProgressText, ShowsMegabytesWithOneDecimal) {
  constexpr int64_t kMiB = 1048576;
  EXPECT_EQ(_formatMegabytes(kMiB * 3 / 2), "1.5");
  EXPECT_EQ(pdfLoadingProgressText(kMiB * 3 / 2, std::nullopt), "1.5 MB loaded");
  // A total of 0 is treated as unknown, like nullopt. A total of one byte, below, is known and
  // shown, though it rounds to 0.0.
  EXPECT_EQ(pdfLoadingProgressText(kMiB * 3 / 2, 0), "1.5 MB loaded");
  EXPECT_EQ(pdfLoadingProgressText(kMiB * 3 / 2, 10 * kMiB), "1.5 / 10.0 MB");
  EXPECT_EQ(pdfLoadingProgressText(0, 1), "0.0 / 0.0 MB");
}

TEST(HandbookPageLayouts, PlacePagesAtTheBooksCoordinates) {
  const std::vector<Size> three(3, {600, 800});
  // With a margin of 8 each page starts 608 after the last: 8, 616, 1224. The width is 1224 + 600
  // + 8 = 1832 and the height 8 + 800 + 8 = 816.
  auto horizontal = handbookHorizontalPageLayout(three, {1000, 700}, 8);
  EXPECT_EQ(horizontal.pageRects, (std::vector<Rect>{{8, 8, 600, 800}, {616, 8, 600, 800},
                                                     {1224, 8, 600, 800}}));
  EXPECT_EQ(horizontal.documentSize, (Size{1832, 816}));

  const std::vector<Size> four(4, {600, 800});
  // The first page stands alone on the right, like a cover; then pages 2 and 3 share a row, and
  // page 4 begins the next on the left. Rows start at 8, 816 and 1624, so the height is 1624 + 800
  // + 8 = 2432.
  auto spreads = handbookVerticalDoublePageLayout(four, {1000, 700}, 8);
  EXPECT_EQ(spreads.pageRects, (std::vector<Rect>{{616, 8, 600, 800}, {8, 816, 600, 800},
                                                  {616, 816, 600, 800}, {8, 1624, 600, 800}}));
  EXPECT_EQ(spreads.documentSize, (Size{1224, 2432}));

  // A shorter page is centred against its taller partner.
  auto mixed = handbookVerticalDoublePageLayout({{600, 800}, {600, 800}, {600, 600}}, {}, 8);
  // Page 3 shares the row at 816 with page 2, which is 800 high: 816 + (800 - 600) / 2 = 916.
  EXPECT_EQ(mixed.pageRects[2], (Rect{616, 916, 600, 600}));
}

TEST(PdfLinkColor, IsThePrimaryColourAtTwelvePercent) {
  ColorScheme scheme;
  // The top byte is the scheme's own alpha; the link colour takes only red, green and blue from
  // here and sets 0.12 itself.
  scheme.primary = 0xFF336699;
  const auto color = pdfLinkColor(scheme);
  EXPECT_DOUBLE_EQ(color.red, 0x33 / 255.0);
  EXPECT_DOUBLE_EQ(color.green, 0x66 / 255.0);
  EXPECT_DOUBLE_EQ(color.blue, 0x99 / 255.0);
  EXPECT_DOUBLE_EQ(color.alpha, 0.12);
}

// A searcher that paints one full-page match and records being ended.
class PaintingSearcher : public PdfTextSearcherHandle {
 public:
  void paintMatches(const PdfMatchPaintSink& canvas, const Rect& pageRect,
                    int pageNumber) const override {
    // Painting on one page only lets the test see that the page number reaches the searcher.
    if (pageNumber == 2) canvas(pageRect, {255, 0, 0, 255});
  }
  void dispose() override { disposed = true; }
  bool disposed = false;
};

TEST(PdfSearchMatchPaintCallback, PaintsTheSearchersMatchesOfThePage) {
  SharedPdfViewerControllerHolder holder(std::make_unique<testing::FakePdfViewer>());
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 20, 20);
  auto cr = Cairo::Context::create(surface);
  auto pixel = [&] {
    // Cairo may hold back drawing, so it is flushed before the memory is read. The index is row 5,
    // column 5 of a surface 20 pixels wide, which lies inside the 10 by 10 page painted below.
    surface->flush();
    return reinterpret_cast<const uint32_t*>(surface->get_data())[5 * 20 + 5];
  };
  pdfSearchMatchPaintCallback(cr, {0, 0, 10, 10}, 2, holder);  // no searcher: nothing
  EXPECT_EQ(pixel(), 0u);
  holder.replaceTextSearcher(std::make_shared<PaintingSearcher>());
  pdfSearchMatchPaintCallback(cr, {0, 0, 10, 10}, 1, holder);
  EXPECT_EQ(pixel(), 0u);
  pdfSearchMatchPaintCallback(cr, {0, 0, 10, 10}, 2, holder);
  // Opaque red as an ARGB32 word: alpha FF, red FF, green and blue 00.
  EXPECT_EQ(pixel(), 0xFFFF0000u);
}

TEST(HandleDocumentChanged, ANoneDocumentClearsTheHoldersState) {
  SharedPdfViewerControllerHolder holder(std::make_unique<testing::FakePdfViewer>());
  // The test keeps its own reference, so the disposed flag can still be read after the holder has
  // let the searcher go.
  auto searcher = std::make_shared<PaintingSearcher>();
  holder.replaceTextSearcher(searcher);
  holder.replaceOutline(std::vector<PdfOutlineNode>{{"Intro", std::nullopt, {}}});
  _handleDocumentChanged(std::make_shared<test::EmptyPdfDocument>(), holder);  // a new document
  EXPECT_NE(holder.textSearcher(), nullptr);
  _handleDocumentChanged(nullptr, holder);
  EXPECT_EQ(holder.textSearcher(), nullptr);
  EXPECT_TRUE(searcher->disposed);
  EXPECT_EQ(holder.outline().value(), nullptr);
  EXPECT_EQ(holder.documentRef().value(), nullptr);
}

TEST(HandleDocumentLoadFinished, PublishesTheDocumentOrLogsAndReportsTheFailure) {
  SharedPdfViewerControllerHolder holder(std::make_unique<testing::FakePdfViewer>());
  test::PageRecorder recorder;
  const auto config = PdfDocumentConfig::handbook("http://127.0.0.1:1");
  auto document = std::make_shared<test::EmptyPdfDocument>();
  _handleDocumentLoadFinished(holder, config, document, "/cache/pdf/a.pdf", true,
                              recorder.services());
  EXPECT_EQ(holder.documentRef().value(), document);
  EXPECT_TRUE(recorder.reports.empty());

  _handleDocumentLoadFinished(holder, config, nullptr, "/cache/pdf/a.pdf", false,
                              recorder.services());
  ASSERT_EQ(recorder.reports.size(), 1u);
  // The report names the full path, while the debug line below gives the file name from the config
  // and only the folder of the path.
  EXPECT_EQ(recorder.reports[0].context, "while loading PDF file /cache/pdf/a.pdf");
  EXPECT_EQ(recorder.reports[0].error,
            "Bad state: PDF load finished unsuccessfully for /cache/pdf/a.pdf.");
  EXPECT_TRUE(recorder.printed("[PdfDownload] PdfDownload error: viewer load failed for " +
                               config.pdfFileName + " from /cache/pdf"));
}

}  // namespace
}  // namespace vv
