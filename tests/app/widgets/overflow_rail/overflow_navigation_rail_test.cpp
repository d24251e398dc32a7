// The overflow rail on a real window: entries that do not fit go behind "More", a hidden
// selection highlights "More", the menu opens beside the rail with the keyboard focus rules,
// choices and the toggle are reported, the web-view cover is held while the menu is open, and
// focus nodes are reported when they change.

#include "app/widgets/overflow_rail/overflow_navigation_rail.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <string_view>

#include "app/toolkit/route_overlay.h"
#include "app/widgets/icon/material_icon.h"
#include "app/widgets/overflow_rail/overflow_rail_menu.h"
#include "app/widgets/rail_toggle/navigation_rail_toggle_button.h"
#include "base/manual_scheduler.h"
#include "support/gtkmm_harness.h"

namespace vv {
namespace {

// Pairs each cover() call with a release closure, so equal obtained and released counts mean that
// nothing still holds the web view covered. The closure keeps a raw this, so the cover has to
// outlive the rail and whatever keeps the closure.
class CountingCover final : public WebViewCover {
 public:
  std::function<void()> cover() override {
    ++obtained;
    return [this] { ++released; };
  }
  int obtained = 0;
  int released = 0;
};

// Counts GTK's complaints about style nodes drawn without a size; everything else is logged as
// usual. A writer can be set once per process.
int gadgetWarnings = 0;
// Safe to call from several tests: the function-local static runs its initializer once per
// process, and later calls do nothing. The writer is a captureless lambda, as a plain C function
// pointer is needed, which is why the count lives in a namespace-level variable.
void countGadgetWarnings() {
  static const bool installed = [] {
    g_log_set_writer_func(
        [](GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
          for (gsize i = 0; i < count; ++i) {
            // A negative field length is GLib's mark for a nul-terminated string. Only then may
            // the value be read as a C string; a field with an explicit length could be binary
            // data with no terminator.
            if (std::string_view(fields[i].key) == "MESSAGE" && fields[i].length < 0 &&
                std::string_view(static_cast<const char*>(fields[i].value))
                        .find("gadget with negative dimensions") != std::string_view::npos) {
              ++gadgetWarnings;
            }
          }
          // Counted messages are passed on too, so a failing test still shows the complaint in its
          // log.
          return g_log_writer_default(level, fields, count, data);
        },
        nullptr, nullptr);
    return true;
  }();
  (void)installed;
}

// Builds a window holding a RouteOverlay whose page is a horizontal box; the rail goes into that
// box, leaving room beside it for the menu. Tests fill a config, call show(), act on the widgets,
// and call settle() before they check anything that depends on layout or scheduled work.
class OverflowNavigationRailTest : public testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    Scheduler::setInstance(&scheduler_);
    window_ = std::make_unique<Gtk::Window>();
    overlay_ = Gtk::make_managed<RouteOverlay>(scheduler_);
    page_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    overlay_->setPage(*page_);
    window_->add(*overlay_);
  }
  void TearDown() override {
    Scheduler::setInstance(nullptr);
    // The rail is a managed widget owned by its container, so destroying the window deletes it;
    // the raw pointer is cleared first.
    rail_ = nullptr;
    window_.reset();
  }

  // Makes `count` destinations, of which only index 2 starts a group, so a config with three or
  // more entries has one group gap. The callbacks write into the fixture, and the cover and
  // scheduler are passed as plain pointers to its members.
  OverflowNavigationRailConfig config(int count) {
    OverflowNavigationRailConfig c;
    for (int i = 0; i < count; ++i) {
      OverflowNavigationRailDestination d;
      d.icon = [] { return Gtk::make_managed<MaterialIcon>(char32_t{0xE88A}, 24); };
      d.label = "Entry " + std::to_string(i);
      d.tooltip = "Tip " + std::to_string(i);
      d.startsGroup = i == 2;
      c.destinations.push_back(std::move(d));
    }
    c.onDestinationSelected = [this](int index) { selections_.push_back(index); };
    c.onToggleExtended = [this] { ++toggles_; };
    c.toggleKey = "resources-hub-rail-toggle";
    c.toggleTooltip = "Expand Menu";
    c.webViewCover = &cover_;
    c.scheduler = &scheduler_;
    return c;
  }

  // A window `height` high holding a rail with `count` destinations.
  void show(OverflowNavigationRailConfig c, int height) {
    rail_ = Gtk::make_managed<OverflowNavigationRail>(std::move(c));
    page_->pack_start(*rail_, Gtk::PACK_SHRINK);
    window_->set_default_size(600, height);
    // The default size only counts when a window is first shown. The explicit resize makes the
    // height hold for a second show() in the same test too.
    window_->resize(600, height);
    test::showAndWait(*window_);
    settle();
  }

  // Alternates between the GTK main loop and the manual scheduler, because a layout pass can
  // schedule tasks and those tasks can ask for another layout. Several rounds let such chains run
  // out; a single round could leave the rail half updated.
  void settle() {
    for (int i = 0; i < 4; ++i) {
      test::drain();
      scheduler_.runPending();
    }
  }

  // The scheduler and cover are declared before the window, so they are destroyed after it and the
  // pointers held by the rail stay valid.
  ManualScheduler scheduler_;
  CountingCover cover_;
  std::unique_ptr<Gtk::Window> window_;
  RouteOverlay* overlay_ = nullptr;
  Gtk::Box* page_ = nullptr;
  OverflowNavigationRail* rail_ = nullptr;
  std::vector<int> selections_;
  int toggles_ = 0;
};

// Slots of 44, 8 padding, the toggle's slot: 10 entries with one gap need 10 * 44 + 16 + 60.
TEST_F(OverflowNavigationRailTest, AllFitWithoutMore) {
  // The sum is 516, so a height of 600 leaves room to spare.
  show(config(10), 600);
  EXPECT_EQ(rail_->layout().visibleCount, 10);
  EXPECT_FALSE(rail_->layout().hasOverflow);
  EXPECT_FALSE(rail_->moreEntry().get_visible());
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(rail_->entry(i).get_visible()) << i;
}

TEST_F(OverflowNavigationRailTest, EntriesThatDoNotFitGoBehindMore) {
  show(config(10), 300);
  const RailLayout& layout = rail_->layout();
  ASSERT_TRUE(layout.hasOverflow);
  EXPECT_LT(layout.visibleCount, 10);
  EXPECT_TRUE(rail_->moreEntry().get_visible());
  // The two indexes on either side of the cut are checked: visibleCount - 1 is the last entry
  // shown and visibleCount the first one hidden.
  EXPECT_TRUE(rail_->entry(layout.visibleCount - 1).get_visible());
  EXPECT_FALSE(rail_->entry(layout.visibleCount).get_visible());
  // The toggle stays at the bottom of the rail.
  int x = 0, y = 0;
  rail_->toggle().translate_coordinates(*rail_, 0, 0, x, y);
  // The toggle's lower edge plus the 8 units of padding below it must land exactly on the rail's
  // lower edge.
  EXPECT_EQ(y + rail_->toggle().get_allocated_height() + 8, rail_->get_allocated_height());
}

TEST_F(OverflowNavigationRailTest, BelowTheMinimumHeightTheTopIsCutOffAndTheToggleStays) {
  show(config(10), 60);
  EXPECT_EQ(rail_->layout().visibleCount, 0);
  EXPECT_GT(rail_->layout().minimumHeight, rail_->get_allocated_height());
  int x = 0, y = 0;
  rail_->toggle().translate_coordinates(*rail_, 0, 0, x, y);
  EXPECT_EQ(y + rail_->toggle().get_allocated_height() + 8, rail_->get_allocated_height());
}

TEST_F(OverflowNavigationRailTest, DrawingAtAnyHeightGivesTheToolkitNothingToComplainAbout) {
  countGadgetWarnings();
  show(config(10), 600);
  for (int height : {600, 300, 60}) {
    SCOPED_TRACE(height);
    window_->resize(600, height);
    settle();
    // Cleared after the resize has settled, so only complaints from the redraw requested next are
    // counted.
    gadgetWarnings = 0;
    rail_->queue_draw();
    test::drain();
    EXPECT_EQ(gadgetWarnings, 0);
  }
}

TEST_F(OverflowNavigationRailTest, SelectionInsideTheMenuHighlightsMore) {
  auto c = config(10);
  c.selectedIndex = 9;
  show(std::move(c), 300);
  const int visible = rail_->layout().visibleCount;
  // "More" takes the slot right after the last visible entry, so its rail index equals the visible
  // count, whichever hidden destination is selected.
  EXPECT_EQ(rail_->railSelectedIndex(), visible);
  EXPECT_TRUE(rail_->moreEntry().isSelected());
  for (int i = 0; i < visible; ++i) EXPECT_FALSE(rail_->entry(i).isSelected());
}

TEST_F(OverflowNavigationRailTest, OutOfRangeSelectionHighlightsNothing) {
  // One case has no selection, the other an index beyond the last destination, which is 9. Neither
  // may be taken for a hidden entry, which would light up "More".
  for (std::optional<int> selected : {std::optional<int>{}, std::optional<int>{12}}) {
    auto c = config(10);
    c.selectedIndex = selected;
    // Both passes share one window, so the previous rail has to leave the box before show() packs
    // the next.
    if (rail_) page_->remove(*rail_);
    show(std::move(c), 300);
    EXPECT_FALSE(rail_->railSelectedIndex().has_value());
    EXPECT_FALSE(rail_->moreEntry().isSelected());
  }
}

TEST_F(OverflowNavigationRailTest, ClickingAnEntryReportsItOnce) {
  show(config(4), 600);
  test::click(rail_->entry(2));
  // Comparing the whole list also catches a second report of the same click.
  EXPECT_EQ(selections_, std::vector<int>{2});
}

TEST_F(OverflowNavigationRailTest, MoreOpensTheMenuBesideTheRailAndAnItemReportsItsIndex) {
  auto c = config(10);
  c.selectedIndex = 9;
  show(std::move(c), 300);
  const int visible = rail_->layout().visibleCount;
  test::click(rail_->moreEntry());
  settle();
  ASSERT_TRUE(rail_->isMenuOpen());
  EXPECT_EQ(cover_.obtained, 1);
  OverflowRailMenu& menu = *rail_->menu();
  // Menu items are looked up by destination index, not by position in the menu. The first hidden
  // destination has an item, while the one before it is still on the rail and yields null.
  ASSERT_NE(menu.item(visible), nullptr);
  EXPECT_EQ(menu.item(visible - 1), nullptr);
  EXPECT_EQ(menu.item(9)->get_name(), "overflow-navigation-rail-menu-9");
  EXPECT_TRUE(menu.item(9)->get_style_context()->has_class("selected"));
  // Opened with the pointer: no item takes the focus.
  EXPECT_EQ(menu.autofocusItem(), nullptr);
  int x = 0, y = 0;
  menu.translate_coordinates(*rail_, 0, 0, x, y);
  // The menu's left edge, in rail coordinates, sits exactly on the rail's right edge.
  EXPECT_EQ(x, rail_->get_allocated_width());
  // At the top of "More", moved up as far as it needs to fit into the window.
  EXPECT_LE(y, rail_->layout().menuTop);
  EXPECT_LE(y + menu.get_allocated_height(), window_->get_allocated_height());

  test::click(*menu.item(visible));
  settle();
  EXPECT_EQ(selections_, std::vector<int>{visible});
  EXPECT_FALSE(rail_->isMenuOpen());
  EXPECT_EQ(cover_.released, 1);
}

TEST_F(OverflowNavigationRailTest, MoreOpenedWithTheKeyboardFocusesTheSelectedHiddenItem) {
  auto c = config(10);
  c.selectedIndex = 8;
  show(std::move(c), 300);
  rail_->moreEntry().grab_focus();
  test::sendKey(*window_, GDK_KEY_Return);
  settle();
  ASSERT_TRUE(rail_->isMenuOpen());
  // Index 8 is not the last destination, so a menu that simply focused its last item would fail
  // here.
  Gtk::Button* item = rail_->menu()->item(8);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->is_focus());
}

TEST_F(OverflowNavigationRailTest, MenuClosesWhenTheOverflowEnds) {
  show(config(10), 300);
  test::click(rail_->moreEntry());
  settle();
  ASSERT_TRUE(rail_->isMenuOpen());
  window_->resize(600, 700);
  // The window system applies a resize asynchronously, so the test waits for the new height before
  // settling the layout.
  test::runUntil([&] { return window_->get_allocated_height() >= 700; });
  settle();
  EXPECT_FALSE(rail_->layout().hasOverflow);
  EXPECT_FALSE(rail_->isMenuOpen());
  EXPECT_EQ(cover_.released, cover_.obtained);
}

TEST_F(OverflowNavigationRailTest, FirstMenuItemGetsNoDividerLaterGroupsDo) {
  auto c = config(6);
  // Together with index 2 from config(), three of the four hidden items (2, 3, 4 and 5) start a
  // group.
  c.destinations[3].startsGroup = true;
  c.destinations[5].startsGroup = true;
  // That is 208: 60 for the toggle's slot, three slots of 44, and 16.
  show(std::move(c), 60 + 3 * 44 + 16);  // 2 entries and More fit
  ASSERT_EQ(rail_->layout().visibleCount, 2);
  test::click(rail_->moreEntry());
  settle();
  ASSERT_TRUE(rail_->isMenuOpen());
  // Item 2 starts a group but comes first: only 3 and 5 get dividers.
  EXPECT_EQ(rail_->menu()->dividerCount(), 2);
}

TEST_F(OverflowNavigationRailTest, CollapsedEntriesCarryTooltipsExtendedShowLabels) {
  auto c = config(3);
  // The config is passed by copy, so the test can change its own and hand it to update() later.
  show(c, 600);
  EXPECT_NE(rail_->entry(0).tooltip(), nullptr);
  EXPECT_FALSE(rail_->entry(0).label().get_visible());
  c.extended = true;
  rail_->update(c);
  settle();
  EXPECT_EQ(rail_->entry(0).tooltip(), nullptr);
  EXPECT_TRUE(rail_->entry(0).label().get_visible());
  EXPECT_GE(rail_->get_allocated_width(), 256);
  // The config still carries "Expand Menu" as its toggle tooltip, so the extended label must come
  // from elsewhere.
  EXPECT_EQ(rail_->toggle().label(), "Collapse Menu");
}

TEST_F(OverflowNavigationRailTest, TheToggleClosesTheMenuAndReports) {
  show(config(10), 300);
  EXPECT_EQ(rail_->toggle().get_name(), "resources-hub-rail-toggle");
  EXPECT_EQ(rail_->toggle().label(), "Expand Menu");
  test::click(rail_->moreEntry());
  settle();
  ASSERT_TRUE(rail_->isMenuOpen());
  rail_->toggle().clicked();
  settle();
  EXPECT_EQ(toggles_, 1);
  EXPECT_FALSE(rail_->isMenuOpen());
}

TEST_F(OverflowNavigationRailTest, FocusNodesFollowTheDestinationIntoTheMenuAndBack) {
  std::vector<Gtk::Widget*> reported;
  auto c = config(10);
  c.destinations[9].onFocusNodeResolved = [&](Gtk::Widget& node) { reported.push_back(&node); };
  show(c, 700);
  // At 700 high all ten entries fit, so the node reported for destination 9 is its own rail entry.
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported.back(), &rail_->entry(9));
  rail_->update(c);  // same node: not reported again
  settle();
  EXPECT_EQ(reported.size(), 1u);
  window_->resize(600, 300);
  test::runUntil([&] { return window_->get_allocated_height() <= 300; });
  settle();
  ASSERT_EQ(reported.size(), 2u);
  // Once destination 9 is hidden, "More" stands in for it as the place to send the focus.
  EXPECT_EQ(reported.back(), &rail_->moreEntry());
  window_->resize(600, 700);
  test::runUntil([&] { return window_->get_allocated_height() >= 700; });
  settle();
  ASSERT_EQ(reported.size(), 3u);
  EXPECT_EQ(reported.back(), &rail_->entry(9));
}

TEST_F(OverflowNavigationRailTest, DisposalWithTheMenuOpenReleasesTheCover) {
  show(config(10), 300);
  test::click(rail_->moreEntry());
  settle();
  ASSERT_EQ(cover_.obtained, 1);
  // Deletes the rail while window and overlay live on, so the release must come from the rail's
  // own teardown rather than from the window closing. The pointer is cleared at once because the
  // fixture still holds it.
  delete rail_;
  rail_ = nullptr;
  settle();
  EXPECT_EQ(cover_.released, 1);
}

}  // namespace
}  // namespace vv
