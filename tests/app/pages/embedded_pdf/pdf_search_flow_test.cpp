// Searching a real book end to end, through the X server: the Search tab beside the PDF page with
// the page's own searcher. A word broken by a line-end hyphen and a word set with a ligature are
// typed as a reader types them; results stream in; clicking a result moves the viewer there with
// the match painted; Next and Previous stop at the ends; Clear empties everything. A third-party
// PDF (the libtasn1 manual of the Debian package libtasn1-doc) is searched too when installed.

#include <gdk/gdkkeysyms.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/controllers/search/pdf_search_pattern.h"
#include "app/controllers/search/utf16.h"
#include "app/pages/embedded_pdf/page_fixture.h"
#include "app/widgets/pdf_search_tab/pdf_search_tab.h"
#include "pdf/api/pdf_page_text.h"

namespace vv::test {
namespace {

constexpr char kThirdPartyPdf[] = "/usr/share/doc/libtasn1-doc/libtasn1.pdf";

bool isLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'\uFB01' ||
         c == u'\uFB02' || c == kPdfHyphenJoin;
}

// The first word of at least five letters with `c` inside it, as printed, and its page.
std::optional<std::pair<int, std::u16string>> firstWordWith(PdfDocument& document, char16_t c) {
  for (int page = 1; page <= document.pageCount(); ++page) {
    const std::u16string text = document.pageText(page - 1).text;
    for (size_t at = text.find(c); at != std::u16string::npos; at = text.find(c, at + 1)) {
      size_t from = at, to = at + 1;
      while (from > 0 && isLetter(text[from - 1])) --from;
      while (to < text.size() && isLetter(text[to])) ++to;
      if (to - from >= 6 && from != at && to != at + 1) {
        return std::pair{page, text.substr(from, to - from)};
      }
    }
  }
  return std::nullopt;
}

// The word as a reader types it: no hyphen marker, ligatures spelled out.
std::string typed(const std::u16string& printed) {
  std::u16string out;
  for (char16_t c : printed) {
    if (c == kPdfHyphenJoin) continue;
    out += c == u'\uFB01' ? u"fi" : c == u'\uFB02' ? u"fl" : std::u16string(1, c);
  }
  return toUtf8(out);
}

class PdfSearchFlowTest : public PdfPageFixture {
 protected:
  void TearDown() override {
    tab_.reset();
    PdfPageFixture::TearDown();
  }

  // The Search tab on the left, the page on the right, the window focused for input.
  void openWithSearch(const std::string& path) {
    page_ = std::make_unique<EmbeddedPdfViewPage>(path, PdfDocumentConfig::handbook(), *holder_,
                                                  context_);
    tab_ = std::make_unique<PdfSearchTab>(holder_->textSearcherListenable(), focusRequest_);
    tab_->set_size_request(380, -1);
    box_ = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    box_->pack_start(*tab_, Gtk::PACK_SHRINK);
    box_->pack_start(*page_, Gtk::PACK_EXPAND_WIDGET);
    window_ = std::make_unique<TestWindow>(1100, 720);
    window_->show(*box_);
    ASSERT_TRUE(waitReady());
    ASSERT_TRUE(runUntil([&] { return tab_->loaded() != nullptr; }));
    x::focusWindow(window_->window());
  }

  LoadedPdfSearchTab& tab() { return *tab_->loaded(); }
  PdfTextSearcherHandle& searcher() { return *tab().searcher(); }
  Gtk::Widget& canvas() { return part()->viewer()->canvas(); }

  // Types a query into the empty field and waits for the whole book to be searched, seeing the
  // progress line while pages are searched.
  void search(const std::string& query) {
    bool sawProgress = false;
    auto listening = searcher().addListener([&] {
      if (searcher().isSearching() && tab().progress().showsProgress()) sawProgress = true;
    });
    Gtk::Entry& entry = tab().field().entry();
    // On a busy machine the tab may still be laying out: click only what is on screen.
    ASSERT_TRUE(runUntil([&] { return entry.get_mapped() && entry.get_allocated_width() > 1; }));
    drain();
    x::click(entry);
    ASSERT_TRUE(runUntil([&] { return entry.has_focus(); }));
    x::type(query);
    ASSERT_TRUE(runUntil([&] { return tab().field().text() == query; }));
    ASSERT_TRUE(runUntil([&] { return sawProgress && !searcher().isSearching(); },
                         std::chrono::seconds(20)));
    listening.disconnect();
    ASSERT_TRUE(runUntil([&] { return tab().entries().fullyMeasured(); }));
    drain();
    EXPECT_FALSE(tab().progress().showsProgress());
  }

  // Whether the first box of match `index` lies in the viewer's view.
  bool showsMatch(int index) {
    const PdfTextMatch& match = searcher().matches()[index];
    const Rect page = *controller().pageRect(match.pageNumber);
    const Size size = *controller().pageSize(match.pageNumber);
    const Rect box = match.rects.front();
    const Point center{page.x + box.center().x * page.width / size.width,
                       page.y + box.center().y * page.height / size.height};
    return controller().visibleRect().contains(center);
  }

  // The index of the first match on `page` whose matched text contains `c` (any match on the
  // page when `c` is 0).
  std::optional<int> matchOn(int page, char16_t c = 0) {
    const auto& matches = searcher().matches();
    for (size_t i = 0; i < matches.size(); ++i) {
      const PdfTextMatch& m = matches[i];
      const auto matched = m.context.substr(m.start - m.contextStart, m.end - m.start);
      if (m.pageNumber == page && (c == 0 || matched.find(c) != std::u16string::npos)) {
        return static_cast<int>(i);
      }
    }
    return std::nullopt;
  }

  // Scrolls the result list to match `index` and clicks its tile.
  void clickResult(int index) {
    const int entry = tab().entries().itemOfMatch()[index];
    tab().list().jumpTo(tab().entries().offsets()[entry]);
    drain();
    SearchResultTile* tile = tab().list().tileFor(index);
    ASSERT_NE(tile, nullptr);
    x::click(*tile);
  }

  // Whether the viewer shows the match at `index` tinted: some pixel inside its first box is
  // orange (more red than green, more green than blue), as neither ink nor paper is.
  bool showsMatchPainted(int index) {
    const PdfTextMatch& match = searcher().matches()[index];
    const Rect box = match.rects.front();
    const Rect page = *controller().pageRect(match.pageNumber);
    const Size size = *controller().pageSize(match.pageNumber);
    const Rect visible = controller().visibleRect();
    const double zoom = controller().currentZoom();
    auto toView = [&](double px, double py) {
      return Point{(page.x + px * page.width / size.width - visible.x) * zoom,
                   (page.y + py * page.height / size.height - visible.y) * zoom};
    };
    const Point from = toView(box.x, box.y), to = toView(box.right(), box.bottom());
    const auto frame = drawWidget(canvas());
    int orange = 0;
    for (int y = static_cast<int>(from.y) + 1; y < static_cast<int>(to.y) - 1; ++y) {
      for (int x = static_cast<int>(from.x) + 1; x < static_cast<int>(to.x) - 1; ++x) {
        if (x < 0 || y < 0 || x >= frame->get_width() || y >= frame->get_height()) continue;
        const uint32_t p = pixelOf(frame, x, y);
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (r > g + 25 && g > b + 25) ++orange;
      }
    }
    return orange > 0;
  }

  FocusRequest focusRequest_;
  std::unique_ptr<PdfSearchTab> tab_;
};

TEST_F(PdfSearchFlowTest, FindsHyphenatedAndLigatureWordsAndClickingOneShowsItPainted) {
  openWithSearch(handbookPath());
  auto document = holder_->documentRef().value();
  ASSERT_NE(document, nullptr);
  for (char16_t mark : {kPdfHyphenJoin, u'\uFB01'}) {
    SCOPED_TRACE(static_cast<int>(mark));
    const auto sample = firstWordWith(*document, mark);
    ASSERT_TRUE(sample.has_value());
    const auto [page, printed] = *sample;
    search(typed(printed));
    const auto index = matchOn(page, mark);
    ASSERT_TRUE(index.has_value()) << typed(printed);
    // The result reads as printed, without the line-end marker.
    clickResult(*index);
    SearchResultTile* tile = tab().list().tileFor(*index);
    ASSERT_NE(tile, nullptr);
    EXPECT_NE(tile->markup().find(toUtf8(pdfDisplayText(printed))), std::string::npos)
        << tile->markup();
    ASSERT_TRUE(runUntil([&] { return searcher().currentIndex() == *index; }));
    ASSERT_TRUE(runUntil([&] { return !holder_->navigationInFlight(); }));
    EXPECT_TRUE(showsMatch(*index));
    EXPECT_TRUE(tab().list().tileFor(*index)->selected());
    EXPECT_TRUE(runUntil([&] { return showsMatchPainted(*index); }));
    x::click(tab().field().clearButton());
    drain();
  }
}

TEST_F(PdfSearchFlowTest, NextAndPreviousStopAtTheEndsAndClearEmptiesEverything) {
  openWithSearch(handbookPath());
  search("triad");
  const int count = static_cast<int>(searcher().matches().size());
  ASSERT_GT(count, 3);
  AppSearchField& field = tab().field();

  searcher().goToMatchOfIndex(0);
  ASSERT_TRUE(runUntil([&] { return !holder_->navigationInFlight(); }));
  drain();
  EXPECT_EQ(field.counter().get_text(), "1 / " + std::to_string(count));
  EXPECT_FALSE(field.previousButton()->get_sensitive());
  x::click(*field.nextButton());
  ASSERT_TRUE(runUntil([&] { return searcher().currentIndex() == 1; }));
  ASSERT_TRUE(runUntil([&] { return !holder_->navigationInFlight(); }));
  EXPECT_TRUE(field.previousButton()->get_sensitive());
  EXPECT_TRUE(showsMatch(1));

  searcher().goToMatchOfIndex(count - 1);
  ASSERT_TRUE(runUntil([&] { return !holder_->navigationInFlight(); }));
  drain();
  EXPECT_FALSE(field.nextButton()->get_sensitive());
  x::click(*field.previousButton());
  ASSERT_TRUE(runUntil([&] { return searcher().currentIndex() == count - 2; }));
  // The list followed the current match down to the end.
  EXPECT_TRUE(runUntil([&] {
    SearchResultTile* tile = tab().list().tileFor(count - 2);
    return tile != nullptr && tile->selected() && !tab().list().isAnimating();
  }));

  x::click(field.clearButton());
  drain();
  EXPECT_EQ(field.text(), "");
  EXPECT_TRUE(searcher().matches().empty());
  EXPECT_EQ(tab().list().builtEntries(), 0);
  EXPECT_TRUE(field.entry().has_focus());
  EXPECT_FALSE(field.counter().get_visible());
}

TEST_F(PdfSearchFlowTest, SearchesAThirdPartyManual) {
  if (!std::filesystem::exists(kThirdPartyPdf)) GTEST_SKIP() << "libtasn1-doc is not installed";
  openWithSearch(kThirdPartyPdf);
  search("structure");
  ASSERT_FALSE(searcher().matches().empty());
  const int last = static_cast<int>(searcher().matches().size()) - 1;
  clickResult(last);
  ASSERT_TRUE(runUntil([&] { return searcher().currentIndex() == last; }));
  ASSERT_TRUE(runUntil([&] { return !holder_->navigationInFlight(); }));
  EXPECT_TRUE(showsMatch(last));
  EXPECT_TRUE(runUntil([&] { return showsMatchPainted(last); }));
}

}  // namespace
}  // namespace vv::test
