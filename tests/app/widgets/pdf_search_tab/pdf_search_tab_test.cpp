// The Search tab in a window with a searcher the test drives: the message before a searcher
// exists, entries grouped under page headers at exactly their measured extents, typing through
// the X server (only a changed text searches), the counter, the arrows, Stop and the progress
// line, taps and steps that move the viewer and scroll the list, Clear, Escape, matches of earlier
// pages inserted without moving what is on screen, and ten thousand results held by a screenful
// of widgets.

#include "app/widgets/pdf_search_tab/pdf_search_tab.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "app/controllers/search/utf16.h"
#include "app/platform/glib_scheduler.h"
#include "app/toolkit/route_overlay.h"
#include "support/gtkmm_harness.h"
#include "support/x_input.h"

namespace vv {
namespace {

// A searcher whose matches, current match and progress the test sets; it records what the tab
// asks of it.
class ScriptedSearcher : public PdfTextSearcherHandle {
 public:
  const std::vector<PdfTextMatch>& matches() const override { return matches_; }
  std::optional<int> currentIndex() const override { return current_; }
  bool hasMatches() const override { return current_.has_value() && !matches_.empty(); }
  bool isSearching() const override { return searching_; }
  std::optional<double> searchProgress() const override { return progress_; }
  std::optional<TextSearchPattern> pattern() const override { return pattern_; }
  void startTextSearch(const std::u16string& text) override {
    starts.push_back(toUtf8(text));
    pattern_ = TextSearchPattern::literal(text);
  }
  void stopTextSearch() override { ++stops; }
  void resetTextSearch() override {
    ++resets;
    matches_.clear();
    current_.reset();
    pattern_.reset();
    notify();
  }
  Future<int> goToMatchOfIndex(int index) override {
    jumps.push_back(index);
    current_ = index;
    notify();
    return Future<int>::ready(index);
  }
  Future<int> goToNextMatch() override {
    ++nexts;
    return goToMatchOfIndex(std::min(current_.value_or(-1) + 1, count() - 1));
  }
  Future<int> goToPrevMatch() override {
    ++previouses;
    return goToMatchOfIndex(std::max(current_.value_or(1) - 1, 0));
  }
  sigc::connection addListener(sigc::slot<void()> listener) override {
    return changed_.connect(listener);
  }
  void dispose() override {}

  void set(std::vector<PdfTextMatch> matches, std::optional<int> current) {
    matches_ = std::move(matches);
    current_ = current;
    notify();
  }
  void setSearching(bool searching, std::optional<double> progress) {
    searching_ = searching;
    progress_ = progress;
    notify();
  }
  void setPattern(std::u16string text) { pattern_ = TextSearchPattern::literal(std::move(text)); }
  void notify() { changed_.emit(); }
  int count() const { return static_cast<int>(matches_.size()); }

  std::vector<std::string> starts;
  std::vector<int> jumps;
  int stops = 0, resets = 0, nexts = 0, previouses = 0;

 private:
  std::vector<PdfTextMatch> matches_;
  std::optional<int> current_;
  bool searching_ = false;
  std::optional<double> progress_;
  std::optional<TextSearchPattern> pattern_;
  sigc::signal<void()> changed_;
};

// A match of "triad" in a line that says where it is; every seventh line is long enough to wrap.
PdfTextMatch triad(int page, int n) {
  PdfTextMatch match;
  match.pageNumber = page;
  std::u16string line = u"a triad on page " + toUtf16(std::to_string(page)) + u", number " +
                        toUtf16(std::to_string(n));
  if (n % 7 == 0) line += u", built from stacked thirds over the root of the chord in question";
  match.context = line;
  match.contextStart = 100 * n;
  match.start = match.contextStart + 2;
  match.end = match.start + 5;
  return match;
}

// `perPage` matches on each page from `first` to `last`.
std::vector<PdfTextMatch> triads(int first, int last, int perPage) {
  std::vector<PdfTextMatch> result;
  for (int page = first; page <= last; ++page) {
    for (int i = 0; i < perPage; ++i) result.push_back(triad(page, i));
  }
  return result;
}

class PdfSearchTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    Scheduler::setInstance(&scheduler_);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(500, 600);
    overlay_ = Gtk::make_managed<RouteOverlay>();
    page_ = Gtk::make_managed<Gtk::Box>();
    overlay_->setPage(*page_);
    window_->add(*overlay_);
    tab_ = Gtk::make_managed<PdfSearchTab>(searcherNotifier_, focusRequest_);
    page_->pack_start(*tab_, Gtk::PACK_EXPAND_WIDGET);
    test::showAndWait(*window_);
    test::x::focusWindow(*window_);
  }
  void TearDown() override {
    window_.reset();
    Scheduler::setInstance(nullptr);
  }

  // Publishes a searcher with `matches` found for `query` and waits until they are all measured
  // and placed.
  void load(std::vector<PdfTextMatch> matches, std::optional<int> current = std::nullopt,
            std::u16string query = u"") {
    searcher_ = std::make_shared<ScriptedSearcher>();
    if (!query.empty()) searcher_->setPattern(query);
    searcher_->set(std::move(matches), current);
    searcherNotifier_.setValue(searcher_);
    ASSERT_NE(tab_->loaded(), nullptr);
    settle();
  }
  // Measuring finishes before placing (an idle) and allocating (the next frame), so wait for
  // every shown entry to be mapped with a real allocation too.
  void settle() {
    ASSERT_TRUE(test::runUntil([&] { return loaded().entries().fullyMeasured(); }));
    test::drain();
    ASSERT_TRUE(test::runUntil([&] {
      auto* layout = dynamic_cast<Gtk::Container*>(list().get_child());
      if (layout == nullptr) return false;
      for (Gtk::Widget* child : layout->get_children()) {
        if (child->get_visible() &&
            (!child->get_mapped() || child->get_allocated_height() <= 1)) {
          return false;
        }
      }
      return true;
    }));
  }
  LoadedPdfSearchTab& loaded() { return *tab_->loaded(); }
  SearchResultListView& list() { return loaded().list(); }
  // Where a widget of the list stands in the list's viewport.
  int yInView(Gtk::Widget& widget) {
    int x = 0, y = 0;
    widget.translate_coordinates(list(), 0, 0, x, y);
    return y;
  }
  bool fullyInView(Gtk::Widget& widget) {
    const int y = yInView(widget);
    return y >= 0 && y + widget.get_allocated_height() <= list().get_allocated_height();
  }

  GlibScheduler scheduler_;
  PdfTextSearcherNotifier searcherNotifier_{nullptr};
  FocusRequest focusRequest_;
  std::shared_ptr<ScriptedSearcher> searcher_;
  std::unique_ptr<Gtk::Window> window_;
  RouteOverlay* overlay_ = nullptr;
  Gtk::Box* page_ = nullptr;
  PdfSearchTab* tab_ = nullptr;
};

TEST_F(PdfSearchTabTest, SaysWhatIsMissingUntilASearcherExistsAndStartsFreshForEachSearcher) {
  EXPECT_TRUE(tab_->message().get_visible());
  EXPECT_EQ(tab_->message().get_text(), "Search becomes available once the PDF loads.");
  EXPECT_EQ(tab_->loaded(), nullptr);

  load(triads(3, 3, 2));
  EXPECT_FALSE(tab_->message().get_visible());
  EXPECT_EQ(loaded().field().entry().get_placeholder_text(), "Search PDF");
  EXPECT_EQ(loaded().field().get_name(), "pdf-search-field");
  EXPECT_EQ(loaded().entries().items().size(), 3u);

  load({});
  EXPECT_EQ(loaded().searcher(), searcher_);
  EXPECT_EQ(loaded().entries().items().size(), 0u);

  searcherNotifier_.setValue(nullptr);
  EXPECT_EQ(tab_->loaded(), nullptr);
  EXPECT_TRUE(tab_->message().get_visible());
}

TEST_F(PdfSearchTabTest, GroupsMatchesUnderPageHeadersAtTheirMeasuredExtents) {
  std::vector<PdfTextMatch> matches = {triad(3, 1), triad(3, 7), triad(7, 2)};
  load(matches);
  const SearchResultList& entries = loaded().entries();
  EXPECT_EQ(entries.items(), (std::vector<int>{-3, 0, 1, -7, 2}));
  EXPECT_EQ(list().builtEntries(), 5);

  // Every tile stands at its entry's offset with its measured height: the list never asks a
  // widget for its size.
  for (int match = 0; match < 3; ++match) {
    SCOPED_TRACE(match);
    SearchResultTile* tile = list().tileFor(match);
    ASSERT_NE(tile, nullptr);
    const int entry = entries.itemOfMatch()[match];
    EXPECT_EQ(yInView(*tile), entries.offsets()[entry]);
    EXPECT_EQ(tile->get_allocated_height(), entries.extents()[entry] - SearchResultList::kGap);
    int minimum = 0, natural = 0;
    tile->get_preferred_height_for_width(tile->get_allocated_width(), minimum, natural);
    EXPECT_EQ(natural, tile->get_allocated_height());
  }
  // The long line wraps, so its tile is taller than a one-line tile.
  EXPECT_GT(list().tileFor(1)->get_allocated_height(),
            list().tileFor(0)->get_allocated_height() + 10);
  // The snippet shows the line with the match highlighted.
  EXPECT_NE(list().tileFor(2)->markup().find("weight=\"bold\">triad</span> on page 7"),
            std::string::npos);
}

TEST_F(PdfSearchTabTest, TypingSearchesWhileCursorMovesAndSelectionsStartNothing) {
  load({});
  Gtk::Entry& entry = loaded().field().entry();
  ASSERT_TRUE(test::runUntil([&] { return entry.has_focus(); }));  // focused when shown
  test::x::type("iv");
  EXPECT_EQ(searcher_->starts, (std::vector<std::string>{"i", "iv"}));
  test::x::key(GDK_KEY_Left);
  test::x::key(GDK_KEY_Home);
  test::x::key(GDK_KEY_End, {GDK_KEY_Shift_L});
  test::drain();
  EXPECT_EQ(searcher_->starts.size(), 2u);
  test::x::key(GDK_KEY_BackSpace);
  EXPECT_EQ(searcher_->starts, (std::vector<std::string>{"i", "iv", ""}));
}

TEST_F(PdfSearchTabTest, CounterArrowsStopAndProgressFollowTheSearcher) {
  load(triads(1, 3, 1), 0, u"triad");
  AppSearchField& field = loaded().field();
  EXPECT_EQ(field.text(), "triad");
  searcher_->setSearching(true, 0.5);
  test::drain();
  EXPECT_EQ(field.counter().get_text(), "1 / 3");
  EXPECT_FALSE(field.previousButton()->get_sensitive());
  EXPECT_TRUE(field.nextButton()->get_sensitive());
  EXPECT_TRUE(field.stopButton()->get_visible());
  EXPECT_TRUE(loaded().progress().showsProgress());
  EXPECT_EQ(loaded().progress().fraction(), 0.5);

  test::x::click(*field.stopButton());
  EXPECT_EQ(searcher_->stops, 1);

  searcher_->setSearching(true, std::nullopt);
  EXPECT_TRUE(loaded().progress().showsProgress());
  EXPECT_EQ(loaded().progress().fraction(), std::nullopt);  // an unknown amount sweeps

  test::x::click(*field.nextButton());
  test::x::click(*field.nextButton());
  EXPECT_EQ(searcher_->nexts, 2);
  EXPECT_EQ(field.counter().get_text(), "3 / 3");
  EXPECT_FALSE(field.nextButton()->get_sensitive());
  EXPECT_TRUE(field.previousButton()->get_sensitive());

  searcher_->setSearching(false, std::nullopt);
  EXPECT_FALSE(field.stopButton()->get_visible());
  EXPECT_FALSE(loaded().progress().showsProgress());
  // The progress line keeps its height, so nothing below moves.
  EXPECT_EQ(loaded().progress().get_allocated_height(), LinearProgressStrip::kHeight);

  // Matches without a current one show no counter.
  searcher_->set(triads(1, 3, 1), std::nullopt);
  EXPECT_EQ(field.counter().get_visible(), false);
}

TEST_F(PdfSearchTabTest, ClickingAResultShowsItAndMarksItSelected) {
  load(triads(1, 4, 2), 0);
  EXPECT_TRUE(list().tileFor(0)->selected());
  SearchResultTile* tile = list().tileFor(5);
  ASSERT_NE(tile, nullptr);
  test::x::click(*tile);
  EXPECT_EQ(searcher_->jumps, std::vector<int>{5});
  EXPECT_TRUE(list().tileFor(5)->selected());
  EXPECT_FALSE(list().tileFor(0)->selected());
  EXPECT_EQ(loaded().shownCurrentIndex(), 5);
}

TEST_F(PdfSearchTabTest, StepsBringTheCurrentMatchIntoViewEvenBeyondTheMeasuredEntries) {
  load(triads(1, 400, 5), 0);
  AppSearchField& field = loaded().field();
  // The current match far down the list: Previous scrolls down to it with an animation.
  searcher_->set(searcher_->matches(), 1500);
  test::x::click(*field.previousButton());
  EXPECT_EQ(searcher_->previouses, 1);
  EXPECT_EQ(loaded().shownCurrentIndex(), 1499);
  ASSERT_TRUE(test::runUntil([&] { return list().isAnimating(); }));
  ASSERT_TRUE(test::runUntil([&] { return !list().isAnimating(); }));
  test::drain();
  SearchResultTile* tile = list().tileFor(1499);
  ASSERT_NE(tile, nullptr);
  EXPECT_TRUE(tile->selected());
  EXPECT_TRUE(fullyInView(*tile));
  // It came in at the bottom edge.
  EXPECT_NEAR(yInView(*tile) + tile->get_allocated_height(), list().get_allocated_height(), 1);

  // Back to the first match: it comes in at the top edge.
  searcher_->set(searcher_->matches(), 1);
  test::x::click(*field.previousButton());
  ASSERT_TRUE(test::runUntil([&] { return list().isAnimating(); }));
  ASSERT_TRUE(test::runUntil([&] { return !list().isAnimating(); }));
  test::drain();
  ASSERT_NE(list().tileFor(0), nullptr);
  EXPECT_EQ(yInView(*list().tileFor(0)), list().tileFor(0) ? loaded().entries().offsets()[1] -
                                                                 list().scrollOffset()
                                                           : -1);
  EXPECT_EQ(list().scrollOffset(), loaded().entries().offsets()[1]);
  EXPECT_FALSE(field.previousButton()->get_sensitive());
}

TEST_F(PdfSearchTabTest, ClearEmptiesTheFieldResetsTheSearchAndKeepsTheFocus) {
  load({});
  ASSERT_TRUE(test::runUntil([&] { return loaded().field().entry().has_focus(); }));
  test::x::type("vi");
  searcher_->set(triads(1, 2, 2), 0);
  settle();
  ASSERT_EQ(list().builtEntries(), 6);
  test::x::click(loaded().field().clearButton());
  EXPECT_EQ(searcher_->resets, 1);
  EXPECT_EQ(loaded().field().text(), "");
  EXPECT_EQ(list().builtEntries(), 0);
  EXPECT_TRUE(loaded().field().entry().has_focus());
  // Typing again searches again, from the empty text.
  test::x::type("v");
  EXPECT_EQ(searcher_->starts.back(), "v");
}

TEST_F(PdfSearchTabTest, EscapeInTheFieldClosesThePopover) {
  // The tab inside a route that Escape alone would not close.
  page_->remove(*tab_);
  RouteOptions options;
  options.dismissOnEscape = false;
  auto route = overlay_->push(*tab_, options);
  load({});
  ASSERT_TRUE(test::runUntil([&] { return loaded().field().entry().has_focus(); }));
  test::x::key(GDK_KEY_Escape);
  EXPECT_FALSE(route->isOpen());
}

TEST_F(PdfSearchTabTest, MatchesOfEarlierPagesGoInAboveWithoutMovingTheView) {
  // A search begun on page 50 ...
  load(triads(50, 90, 3), 0);
  list().jumpTo(1000);
  test::drain();
  const SearchResultList& entries = loaded().entries();
  const int topEntry = entries.entryAtOffset(list().scrollOffset() + 1);
  int match = entries.items()[topEntry];
  if (match < 0) match = entries.items()[topEntry + 1];
  SearchResultTile* tile = list().tileFor(match);
  ASSERT_NE(tile, nullptr);
  const int before = yInView(*tile);
  const PdfTextMatch shown = searcher_->matches()[match];

  // ... wraps round to pages 2 to 4.
  std::vector<PdfTextMatch> wrapped = triads(2, 4, 3);
  const auto later = searcher_->matches();
  wrapped.insert(wrapped.end(), later.begin(), later.end());
  searcher_->set(wrapped, 9);
  test::drain();
  EXPECT_EQ(entries.items().front(), -2);
  EXPECT_GT(list().scrollOffset(), 1000);
  SearchResultTile* same = list().tileFor(match + 9);
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(entries.snapshot()->at(match + 9), shown);
  EXPECT_EQ(yInView(*same), before);
}

TEST_F(PdfSearchTabTest, TenThousandResultsLiveInAScreenfulOfWidgets) {
  load(triads(1, 1000, 10), 0);
  const SearchResultList& entries = loaded().entries();
  EXPECT_EQ(entries.items().size(), 11000u);
  const int built = list().builtEntries();
  EXPECT_GT(built, 5);
  EXPECT_LT(built, 60);

  test::x::wheel(list(), {200, 200}, 40);
  test::drain();
  EXPECT_GT(list().scrollOffset(), 500);
  EXPECT_LT(list().builtEntries(), 60);
  // The entries built are those around the view.
  const int top = entries.entryAtOffset(list().scrollOffset());
  const int match = entries.items()[top] >= 0 ? entries.items()[top] : entries.items()[top + 1];
  EXPECT_NE(list().tileFor(match), nullptr);
  EXPECT_EQ(list().tileFor(0), nullptr);
}

TEST_F(PdfSearchTabTest, ReopeningShowsTheSameQueryAndResults) {
  load(triads(1, 3, 2), 2);
  searcher_->setPattern(u"triad");
  searcher_->notify();
  page_->remove(*tab_);
  delete tab_;
  tab_ = Gtk::make_managed<PdfSearchTab>(searcherNotifier_, focusRequest_);
  page_->pack_start(*tab_, Gtk::PACK_EXPAND_WIDGET);
  tab_->show();
  settle();
  EXPECT_EQ(loaded().field().text(), "triad");
  EXPECT_EQ(loaded().field().counter().get_text(), "3 / 6");
  EXPECT_EQ(list().builtEntries(), 9);
  EXPECT_TRUE(list().tileFor(2)->selected());
  EXPECT_TRUE(searcher_->starts.empty());  // showing the query again searches nothing
}

TEST_F(PdfSearchTabTest, AFocusRequestPutsTheCursorInTheField) {
  load({});
  Gtk::Entry& entry = loaded().field().entry();
  ASSERT_TRUE(test::runUntil([&] { return entry.has_focus(); }));
  window_->unset_focus();
  focusRequest_.request();
  EXPECT_TRUE(test::runUntil([&] { return entry.has_focus(); }));
  EXPECT_FALSE(focusRequest_.pending());
}

}  // namespace
}  // namespace vv
