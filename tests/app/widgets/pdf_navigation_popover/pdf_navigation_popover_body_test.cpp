// The PDF navigation popover's body opened in a bubble over a window with the action dispatcher,
// on a book of 10 pages, driven through the X server: tabs, the layout switch, zoom and paging
// buttons, the page-number field, the shortcuts the popover answers and those it does not, and
// the search tab's badge.

#include "app/widgets/pdf_navigation_popover/pdf_navigation_popover_body.h"

#include <gtest/gtest.h>
#include <gtkmm/fixed.h>
#include <gtkmm/window.h>

#include <string>
#include <vector>

#include "app/controllers/pdf/shared_pdf_viewer_controller_holder.h"
#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/navigation/fake_pdf_viewer.h"
#include "app/platform/preferences_store.h"
#include "app/shortcuts/gtk/app_action_dispatcher.h"
#include "app/platform/glib_scheduler.h"
#include "app/toolkit/app_action_handlers.h"
#include "app/toolkit/route_overlay.h"
#include "app/widgets/pdf_navigation_popover/pdf_navigation_popover.h"
#include "app/widgets/search_field/app_search_field.h"
#include "support/gtkmm_harness.h"
#include "support/x_input.h"

namespace vv {
namespace {

using testing::FakePdfViewer;

// A searcher whose pattern and matches the test sets.
class StubSearcher : public PdfTextSearcherHandle {
 public:
  // The handle returns a reference, so the matches live in this object and change in place.
  const std::vector<PdfTextMatch>& matches() const override { return matches_; }
  std::optional<TextSearchPattern> pattern() const override { return pattern_; }
  // The caller gets the connection, so it can stop listening without the searcher's help.
  sigc::connection addListener(sigc::slot<void()> listener) override {
    return changed_.connect(listener);
  }
  void dispose() override {}
  // Both values are stored before the signal goes out, so a listener that reads them back sees a
  // matching pair. The matches are blank, since the badge test depends on their number alone.
  void set(std::optional<TextSearchPattern> pattern, size_t matchCount) {
    pattern_ = std::move(pattern);
    matches_.assign(matchCount, PdfTextMatch{});
    changed_.emit();
  }

 private:
  std::vector<PdfTextMatch> matches_;
  std::optional<TextSearchPattern> pattern_;
  sigc::signal<void()> changed_;
};

// Builds the window, the dispatcher and the fake viewer that the tests share, and records what the
// popover asks for. A test calls open(), then clicks or sends keys, and compares the recorded
// calls with the state of the viewer and the widgets. Anything the popover must find at opening,
// such as a viewer that is not ready or a searcher, has to be set before open().
class PdfNavigationPopoverBodyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    // Installed before the controllers and widgets are built, so that the scheduler is there from
    // their first use.
    Scheduler::setInstance(&scheduler_);
    auto fake = std::make_unique<FakePdfViewer>(std::vector<Size>(10, Size{600, 800}));
    // Taken before the move below, after which the holder owns the viewer; this pointer is good
    // for as long as holder_ is.
    viewer_ = fake.get();
    viewer_->setReady(true);
    holder_ = std::make_unique<SharedPdfViewerControllerHolder>(std::move(fake));
    shortcuts_ = std::make_unique<KeyboardShortcutsController>(ShortcutOverrides{}, store_);

    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1280, 800);
    // Managed widgets belong to their container, so the overlay, the page and the button go when
    // the window does.
    overlay_ = Gtk::make_managed<RouteOverlay>();
    dispatcher_ = std::make_unique<AppActionDispatcher>(*overlay_, *shortcuts_);
    auto* page = Gtk::make_managed<Gtk::Fixed>();
    anchor_ = Gtk::make_managed<Gtk::Button>("Navigation");
    // Near the top of an 800 px high window, the button leaves room below it for a body 520 px
    // high and the arrow.
    page->put(*anchor_, 500, 8);
    overlay_->setPage(*page);
    window_->add(*overlay_);
    // The tests send real X input, so the window has to be on screen before the first click.
    test::showAndWait(*window_);
  }
  // The window goes first, while the dispatcher, the controllers and the scheduler its widgets may
  // use still exist. The global scheduler pointer is cleared last, before the fixture that owns
  // the scheduler is destroyed. Resetting an empty pointer does nothing, so this also works when
  // SetUp stopped early.
  void TearDown() override {
    window_.reset();
    dispatcher_.reset();
    Scheduler::setInstance(nullptr);
  }

  // Declared before the other data members and so destroyed after them.
  GlibScheduler scheduler_;

  // Each call gives a fresh set wired to this fixture, which a test may alter before passing it to
  // open(). The handlers capture `this`, so they must not outlive the fixture.
  PdfNavigationPopoverBodyInputs inputs() {
    PdfNavigationPopoverBodyInputs in;
    in.initialTab = PdfNavigationTabId::tableOfContent;
    in.initialDistribution = distribution_.value();
    in.onTabChanged = [this](PdfNavigationTabId tab) { tabs_.push_back(tab); };
    in.onDistributionChanged = [this](PdfPageDistribution d) { distribution_.setValue(d); };
    // Each handler records its name; page moves go through the viewer (which may hold them).
    auto record = [this](std::string name, std::function<Future<bool>()> move = {}) {
      // Captured by value, because the handler runs long after inputs() has returned.
      return [this, name, move] {
        // Recorded before the move starts, so a move that the viewer holds back is already
        // counted.
        calls_.push_back(name);
        // Zoom has no move attached and finishes at once.
        if (!move) return readyUnit();
        // The viewer answers with a bool, but the handler's future carries no value, so the result
        // is dropped here.
        return move().chain([](const bool&) { return readyUnit(); });
      };
    };
    // Takes a function rather than a number, so that the page is worked out when the button is
    // pressed. With a plain number, "next" would stay at the page after the one shown when the
    // inputs were made.
    auto goTo = [this](std::function<int()> page) {
      return [this, page] { return viewer_->goToPage(page()); };
    };
    in.onZoomIn = record("zoom in");
    in.onZoomOut = record("zoom out");
    in.onFirstPage = record("first", goTo([] { return 1; }));
    // Must match the number of pages given to the fake viewer in SetUp.
    in.onLastPage = record("last", goTo([] { return 10; }));
    in.onPreviousPage =
        record("previous", goTo([this] { return viewer_->pageNumber().value_or(1) - 1; }));
    in.onNextPage =
        record("next", goTo([this] { return viewer_->pageNumber().value_or(1) + 1; }));
    in.notifyPageSettled = [this] { ++settled_; };
    in.holder = holder_.get();
    // The same notifier that onDistributionChanged writes to, so a choice made in the popover
    // comes back to it as a change of value.
    in.pageDistribution = &distribution_;
    in.shortcuts = shortcuts_.get();
    // Stands in for the real zoom popover and keeps only which button asked for it.
    in.openZoomPopover = [this](Gtk::Widget& anchor, PdfViewerController&,
                                ValueNotifier<PdfPageDistribution>&) {
      zoomPopoverAnchors_.push_back(&anchor);
    };
    return in;
  }

  // The assertions end this function but not the calling test, which then carries on with whatever
  // was opened.
  void open(PdfNavigationPopoverBodyInputs in) {
    body_ = Gtk::make_managed<PdfNavigationPopoverBody>(std::move(in));
    route_ = showPdfNavigationPopover(*anchor_, *body_, 0xFFEEEEEE, 0x66000000,
                                      PdfNavigationPopoverDirection::bottom);
    ASSERT_TRUE(route_);
    auto* bubble = pdfNavigationPopoverBubbleOf(*body_);
    // Clicks are aimed at positions on screen, so the opening animation has to end before any are
    // sent.
    ASSERT_TRUE(test::runUntil([&] { return !bubble->isAnimating(); }));
    test::drain();
  }
  void open() { open(inputs()); }

  PdfNavigationBottomBar& bar() { return body_->bottomBar(); }
  NavigationPopoverActionButton& paging(PdfPagingButton button) {
    return bar().pagingButton(button);
  }
  // Types `text` into the page field after clearing it, then Enter.
  void enterPage(const std::string& text) {
    test::click(bar().pageField());
    // Selecting everything lets a single BackSpace empty the field, whatever the click did to the
    // cursor or selection.
    bar().pageField().select_region(0, -1);
    test::sendKey(*window_, GDK_KEY_BackSpace);
    // Goes char by char, which is enough for the ASCII digits typed here.
    for (char c : text) test::sendKey(*window_, gdk_unicode_to_keyval(c));
    test::sendKey(*window_, GDK_KEY_Return);
    test::drain();
  }

  MemoryPreferencesStore store_;
  // Not owned; it points into holder_.
  FakePdfViewer* viewer_ = nullptr;
  std::unique_ptr<SharedPdfViewerControllerHolder> holder_;
  std::unique_ptr<KeyboardShortcutsController> shortcuts_;
  std::unique_ptr<Gtk::Window> window_;
  RouteOverlay* overlay_ = nullptr;
  std::unique_ptr<AppActionDispatcher> dispatcher_;
  Gtk::Button* anchor_ = nullptr;
  PdfNavigationPopoverBody* body_ = nullptr;
  // Kept after closing too, so that a test can still ask whether it is open.
  std::shared_ptr<Route> route_;
  ValueNotifier<PdfPageDistribution> distribution_{PdfPageDistribution::verticalSingle};
  std::vector<PdfNavigationTabId> tabs_;
  std::vector<std::string> calls_;
  // Compared by address with the bar's buttons, never dereferenced.
  std::vector<Gtk::Widget*> zoomPopoverAnchors_;
  int settled_ = 0;
};

TEST_F(PdfNavigationPopoverBodyTest, OpensFromItsButtonAndItsShortcutAndKeepsTabInside) {
  // The page opens it as the title bar does: from the button, and for the navigation shortcut.
  auto openFromPage = [this] {
    // The route stays set after closing, so it is the open state that counts. Without this check a
    // second request would put another popover over the first.
    if (route_ && route_->isOpen()) return;
    // Every opening gets a new body, so pointers taken from an earlier one must be fetched again.
    body_ = Gtk::make_managed<PdfNavigationPopoverBody>(inputs());
    route_ = showPdfNavigationPopover(*anchor_, *body_, 0xFFEEEEEE, 0x66000000,
                                      PdfNavigationPopoverDirection::bottom);
  };
  anchor_->signal_clicked().connect(openFromPage);
  // A local object, so it is gone before TearDown destroys the button it is attached to.
  AppActionHandlers pageActions(*anchor_, {{AppAction::pdfNavigation, openFromPage}});

  test::click(*anchor_);
  ASSERT_TRUE(route_ && route_->isOpen());
  auto* bubble = pdfNavigationPopoverBubbleOf(*body_);
  // Tab goes round the popover's controls and never reaches the page.
  for (int i = 0; i < 20; ++i) {
    test::sendKey(*window_, GDK_KEY_Tab);
    Gtk::Widget* focus = window_->get_focus();
    // Fatal, because the next line uses the pointer.
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus->is_ancestor(*bubble)) << i;
  }
  test::sendKey(*window_, GDK_KEY_Escape);
  EXPECT_FALSE(route_->isOpen());
  EXPECT_TRUE(anchor_->has_focus());

  // The focus is back on the button, so the page's handler opens the popover. The second press has
  // to be answered by the popover itself, since openFromPage returns early while the route is
  // open.
  test::sendKey(*window_, GDK_KEY_n, GDK_MOD1_MASK);
  ASSERT_TRUE(route_->isOpen());
  test::sendKey(*window_, GDK_KEY_n, GDK_MOD1_MASK);
  EXPECT_FALSE(route_->isOpen());
}

TEST_F(PdfNavigationPopoverBodyTest, IsExactly660By520AndStartsOnTheRememberedTab) {
  auto in = inputs();
  in.initialTab = PdfNavigationTabId::thumbnails;
  open(std::move(in));
  EXPECT_EQ(body_->get_allocated_width(), 660);
  EXPECT_EQ(body_->get_allocated_height(), 520);
  EXPECT_EQ(body_->selectedTab(), PdfNavigationTabId::thumbnails);

  // A tab's click shows it and remembers it.
  test::click(body_->scaffold().tabButton(0));
  // Tab buttons are numbered from 0 in the order search, table of content, thumbnails.
  EXPECT_EQ(body_->selectedTab(), PdfNavigationTabId::search);
  // Exactly one entry: showing the initial tab is not reported as a change.
  EXPECT_EQ(tabs_, std::vector<PdfNavigationTabId>{PdfNavigationTabId::search});
  EXPECT_TRUE(route_->isOpen());
}

TEST_F(PdfNavigationPopoverBodyTest, TabsSayWhatBecomesAvailableBeforeTheBookLoads) {
  open();
  test::click(body_->scaffold().tabButton(1));
  EXPECT_EQ(body_->scaffold().pages().get_visible_child()->get_name(), "pdf-outline-tab");
  auto labelIn = [&](int tab) {
    // The message is read from the visible page, so the tab has to be switched and pending events
    // handled first.
    body_->scaffold().animateTo(tab);
    test::drain();
    return test::findIn<Gtk::Label>(*body_->scaffold().pages().get_visible_child());
  };
  EXPECT_EQ(labelIn(0)->get_text(), "Search becomes available once the PDF loads.");
  EXPECT_EQ(labelIn(1)->get_text(), "Table of content becomes available once the PDF loads.");
  EXPECT_EQ(labelIn(2)->get_text(), "Thumbnails become available once the PDF loads.");
  // An empty outline differs from none at all: the document has loaded and has no entries, so the
  // message changes while the popover stays open.
  holder_->replaceOutline(std::vector<PdfOutlineNode>{});
  EXPECT_EQ(labelIn(1)->get_text(), "This document has no table of content.");
}

TEST_F(PdfNavigationPopoverBodyTest, TheNavigationShortcutClosesItAndFocusGoesBack) {
  // Gives the button the focus first, so that there is a known place for it to return to.
  anchor_->grab_focus();
  open();
  EXPECT_FALSE(anchor_->has_focus());
  test::sendKey(*window_, GDK_KEY_n, GDK_MOD1_MASK);
  EXPECT_FALSE(route_->isOpen());
  EXPECT_TRUE(anchor_->has_focus());
}

TEST_F(PdfNavigationPopoverBodyTest, PagingButtonsAndTheirShortcutsFollowThePage) {
  open();
  // On page 1: backward disabled, and its shortcut has no handler here.
  EXPECT_FALSE(paging(PdfPagingButton::firstPage).get_sensitive());
  EXPECT_FALSE(paging(PdfPagingButton::previousPage).get_sensitive());
  EXPECT_TRUE(paging(PdfPagingButton::nextPage).get_sensitive());
  // Ctrl+Shift with an arrow goes to the first or last page, Ctrl alone moves by one page.
  test::sendKey(*window_, GDK_KEY_Up, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK));
  EXPECT_TRUE(calls_.empty());

  test::click(paging(PdfPagingButton::nextPage));
  EXPECT_EQ(viewer_->pageNumber(), 2);
  EXPECT_EQ(bar().pageField().get_text(), "2");
  EXPECT_TRUE(paging(PdfPagingButton::firstPage).get_sensitive());

  // Shortcuts go to the bar while the popover is open.
  test::sendKey(*window_, GDK_KEY_Down, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK));
  // From page 2 straight to 10, which tells this shortcut apart from a single step.
  EXPECT_EQ(viewer_->pageNumber(), 10);
  EXPECT_FALSE(paging(PdfPagingButton::nextPage).get_sensitive());
  EXPECT_FALSE(paging(PdfPagingButton::lastPage).get_sensitive());
  // Drops the calls from the moves above, so that the check below sees just the key pressed on the
  // last page.
  calls_.clear();
  test::sendKey(*window_, GDK_KEY_Down, GDK_CONTROL_MASK);
  EXPECT_TRUE(calls_.empty());
  test::click(paging(PdfPagingButton::firstPage));
  EXPECT_EQ(viewer_->pageNumber(), 1);
  EXPECT_EQ(calls_, std::vector<std::string>{"first"});
}

TEST_F(PdfNavigationPopoverBodyTest, ThePageFieldClampsRestoresAndLocksDuringAMove) {
  open();
  struct Case {
    const char* typed;
    // The rows build on each other: the empty entry expects 10 because "99" left the viewer there.
    int page;         // where the viewer is afterwards
    const char* shown;
    bool moves;  // a page was asked for: the field gives the keyboard back
  };
  const Case cases[] = {
      {"7", 7, "7", true},   {"0", 1, "1", true},    {"99", 10, "10", true},
      {"", 10, "10", false}, {"4", 4, "4", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed '") + c.typed + "'");
    enterPage(c.typed);
    EXPECT_EQ(viewer_->pageNumber(), c.page);
    EXPECT_EQ(bar().pageField().get_text(), c.shown);
    EXPECT_EQ(bar().pageField().has_focus(), !c.moves);
  }
  // Four of the five rows move the viewer; the empty entry settles nothing. Checked before the
  // held move below, which would otherwise blur the count.
  EXPECT_EQ(settled_, 4);

  // While a move is in flight the field and the paging buttons are disabled.
  viewer_->holdNavigations(true);
  // The viewer holds this move, so the state in between can be examined for as long as needed.
  test::click(paging(PdfPagingButton::nextPage));
  EXPECT_TRUE(holder_->navigationInFlight());
  EXPECT_FALSE(bar().pageField().get_sensitive());
  EXPECT_FALSE(paging(PdfPagingButton::previousPage).get_sensitive());
  EXPECT_FALSE(paging(PdfPagingButton::lastPage).get_sensitive());
  viewer_->releaseNavigations();
  // The future's continuations may need the main loop before the controls are enabled again.
  test::drain();
  EXPECT_TRUE(bar().pageField().get_sensitive());
}

TEST_F(PdfNavigationPopoverBodyTest, WhileTheViewerIsNotReadyNothingZoomsOrPages) {
  // Set before opening, so the bar has to read the state when it is built, not just react to a
  // change.
  viewer_->setReady(false);
  open();
  EXPECT_FALSE(bar().zoomInButton().get_sensitive());
  EXPECT_FALSE(bar().zoomOutButton().get_sensitive());
  EXPECT_FALSE(paging(PdfPagingButton::nextPage).get_sensitive());
  EXPECT_EQ(bar().pageField().get_text(), "1");
  test::sendKey(*window_, GDK_KEY_equal, GDK_CONTROL_MASK);
  test::sendKey(*window_, GDK_KEY_Down, GDK_CONTROL_MASK);
  EXPECT_TRUE(calls_.empty());

  viewer_->setReady(true);
  test::drain();
  EXPECT_TRUE(bar().zoomInButton().get_sensitive());
  test::sendKey(*window_, GDK_KEY_equal, GDK_CONTROL_MASK);
  // A single call: the key pressed while the viewer was not ready was dropped, not saved for
  // later.
  EXPECT_EQ(calls_, std::vector<std::string>{"zoom in"});
}

TEST_F(PdfNavigationPopoverBodyTest, ZoomButtonsOpenTheZoomPopoverOnRightClickOrLongPress) {
  open();
  const std::string tooltip = bar().zoomInButton().tooltipText();
  EXPECT_EQ(tooltip, shortcuts_->hintFor(AppAction::zoomIn, "Zoom In") +
                         "\nHold or right-click to set the zoom.");

  test::click(bar().zoomOutButton());
  EXPECT_EQ(calls_, std::vector<std::string>{"zoom out"});
  // Button 3 is the right mouse button.
  test::x::clickAt(test::x::onScreen(bar().zoomInButton()), 3);
  test::drain();
  // Fatal, because the next line indexes the list.
  ASSERT_EQ(zoomPopoverAnchors_.size(), 1u);
  EXPECT_EQ(zoomPopoverAnchors_[0], &bar().zoomInButton());
  EXPECT_EQ(calls_, std::vector<std::string>{"zoom out"});  // no zoom step with it

  // A long press opens it too, and its release is no click.
  test::x::moveTo(test::x::onScreen(bar().zoomOutButton()));
  test::x::buttonDown(1);
  // The button stays down until the second popover request arrives, so the test does not depend on
  // the exact length of a long press.
  ASSERT_TRUE(test::runUntil([&] { return zoomPopoverAnchors_.size() == 2; }));
  test::x::buttonUp(1);
  test::drain();
  EXPECT_EQ(zoomPopoverAnchors_[1], &bar().zoomOutButton());
  EXPECT_EQ(calls_, std::vector<std::string>{"zoom out"});
}

TEST_F(PdfNavigationPopoverBodyTest, TheLayoutSwitchAndItsShortcutsChooseTheLayout) {
  open();
  // The highlight is read from the style class, separately from the notifier's value, so the two
  // can be seen to agree.
  auto selected = [&](PdfPageDistribution d) {
    return bar().layoutButton(d).get_style_context()->has_class("selected");
  };
  EXPECT_TRUE(selected(PdfPageDistribution::verticalSingle));
  test::click(bar().layoutButton(PdfPageDistribution::horizontalSingle));
  EXPECT_EQ(distribution_.value(), PdfPageDistribution::horizontalSingle);
  EXPECT_TRUE(selected(PdfPageDistribution::horizontalSingle));
  EXPECT_FALSE(selected(PdfPageDistribution::verticalSingle));
  test::sendKey(*window_, GDK_KEY_2, GDK_CONTROL_MASK);
  // The shortcut ends in the same notifier as a click, and the highlight follows it.
  EXPECT_EQ(distribution_.value(), PdfPageDistribution::verticalDouble);
  EXPECT_TRUE(selected(PdfPageDistribution::verticalDouble));
}

TEST_F(PdfNavigationPopoverBodyTest, TheSearchBadgeCountsMatchesOnlyWhileThereIsAPattern) {
  auto searcher = std::make_shared<StubSearcher>();
  holder_->replaceTextSearcher(searcher);
  open();
  SearchTabIconBadge& badge = body_->searchIcon();
  // A searcher without a pattern shows no badge.
  EXPECT_FALSE(badge.badgeShown());

  searcher->set(TextSearchPattern::literal(u"triad"), 12);
  EXPECT_TRUE(badge.badgeShown());
  EXPECT_EQ(badge.badgeText(), "12");
  EXPECT_EQ(badge.semanticLabel(), "Search, 12 results");

  searcher->set(TextSearchPattern::literal(u"xyz"), 0);
  EXPECT_FALSE(badge.badgeShown());
  // A search without matches hides the badge, but the label still says 0, so the result is not
  // lost to a screen reader.
  EXPECT_EQ(badge.semanticLabel(), "Search, 0 results");

  // Old matches remain but the pattern is gone.
  searcher->set(std::nullopt, 12);
  EXPECT_FALSE(badge.badgeShown());
  EXPECT_EQ(badge.semanticLabel(), "Search");

  // A long count is shown whole beside the icon, which stays centred.
  searcher->set(TextSearchPattern::literal(u"the"), 10055);
  // Sizes are handed out by the main loop, so the new text must be laid out before the allocations
  // are read.
  test::drain();
  EXPECT_EQ(badge.badgeText(), "10055");
  int minimum = 0, natural = 0;
  badge.badge().get_preferred_width(minimum, natural);
  // Given its full natural width, the label has no need to shorten the number.
  EXPECT_EQ(badge.badge().get_allocated_width(), natural);
  Gtk::Allocation icon = badge.icon().get_allocation();
  Gtk::Allocation whole = badge.get_allocation();
  // The gap left of the icon equals the gap right of it. For a 24 px icon at 38 in a width of 100,
  // that is 38 and 100 - 38 - 24 = 38.
  EXPECT_EQ(icon.get_x() - whole.get_x(),
            whole.get_x() + whole.get_width() - icon.get_x() - icon.get_width());

  // Removing the searcher has to update a popover that is already open.
  holder_->replaceTextSearcher(nullptr);
  EXPECT_FALSE(badge.badgeShown());
}

TEST_F(PdfNavigationPopoverBodyTest, TheSearchFieldShortcutShowsTheSearchTabWithTheFieldFocused) {
  // With a searcher present the search tab has a field to focus; without one it shows a message
  // instead.
  holder_->replaceTextSearcher(std::make_shared<StubSearcher>());
  auto in = inputs();
  in.initialTab = PdfNavigationTabId::thumbnails;
  open(std::move(in));
  // The click puts the last input on another tab, so the shortcut has to change both the tab and
  // the focus.
  test::click(body_->scaffold().tabButton(2));
  auto* field = test::findIn<AppSearchField>(*body_);
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(field->fieldHasFocus());
  test::sendKey(*window_, GDK_KEY_f, GDK_CONTROL_MASK);
  EXPECT_EQ(body_->selectedTab(), PdfNavigationTabId::search);
  // The focus may arrive after the tab change, so it is waited for instead of being read at once.
  EXPECT_TRUE(test::runUntil([&] { return field->fieldHasFocus(); }));
}

}  // namespace
}  // namespace vv
