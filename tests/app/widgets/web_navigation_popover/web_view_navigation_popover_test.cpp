// The web navigation popover over a page that answers the bridge like a loaded page, opened in a
// bubble over a window with the action dispatcher and driven through the X server: the search
// tab before and after the page loads, typing, the progress line while the page is slow, Next and
// a tapped match, Escape; the bottom bar's paging and its zoom buttons on a web view that cannot
// zoom; the shortcuts the popover answers.

#include "app/widgets/web_navigation_popover/web_view_navigation_popover_body.h"

#include <gtest/gtest.h>
#include <gtkmm/fixed.h>
#include <gtkmm/window.h>

#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/navigation/web_view/fake_web_page.h"
#include "app/navigation/web_view/web_view_zoom_target.h"
#include "app/platform/glib_scheduler.h"
#include "app/platform/preferences_store.h"
#include "app/shortcuts/gtk/app_action_dispatcher.h"
#include "app/toolkit/route_overlay.h"
#include "app/widgets/pdf_navigation_popover/pdf_navigation_popover.h"
#include "support/gtkmm_harness.h"
#include "support/x_input.h"

namespace vv {
namespace {

using testing::FakePage;

// Drives the web navigation popover with real keys and clicks over a fake page, and checks both
// what the page was asked to do and what the popover then shows. SetUp builds the window, the
// action dispatcher and the anchor button; open() shows the popover from that button and must run
// before body_ or tab() is used. The search tab works through controller_, which passes the work
// to page_, and the page's fields record the outcome. Whether the page is ready is set by each
// test, before or after opening.
class WebViewNavigationPopoverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    Scheduler::setInstance(&scheduler_);
    // The controller is built with the page, so the page's link back to it can only be set
    // afterwards.
    page_->controller = &controller_;
    shortcuts_ = std::make_unique<KeyboardShortcutsController>(ShortcutOverrides{}, store_);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1280, 800);
    overlay_ = Gtk::make_managed<RouteOverlay>();
    dispatcher_ = std::make_unique<AppActionDispatcher>(*overlay_, *shortcuts_);
    auto* pageWidget = Gtk::make_managed<Gtk::Fixed>();
    anchor_ = Gtk::make_managed<Gtk::Button>("Web");
    pageWidget->put(*anchor_, 500, 8);
    overlay_->setPage(*pageWidget);
    window_->add(*overlay_);
    test::showAndWait(*window_);
  }
  void TearDown() override {
    window_.reset();
    dispatcher_.reset();
    Scheduler::setInstance(nullptr);
  }

  // Makes a new body for each call and returns once the bubble has stopped moving, so that later
  // clicks land where the widgets finally stand.
  void open() {
    body_ = Gtk::make_managed<WebViewNavigationPopoverBody>(controller_, zoom_, shortcuts_.get());
    route_ = showPdfNavigationPopover(*anchor_, *body_, 0xFFEEEEEE, 0x66000000,
                                      PdfNavigationPopoverDirection::bottom);
    ASSERT_TRUE(route_);
    auto* bubble = pdfNavigationPopoverBubbleOf(*body_);
    ASSERT_TRUE(test::runUntil([&] { return !bubble->isAnimating(); }));
    test::drain();
  }
  WebSearchTab& tab() { return body_->searchTab(); }
  void type(const std::string& text) {
    test::x::type(text);
    test::drain();
  }

  GlibScheduler scheduler_;
  MemoryPreferencesStore store_;
  std::unique_ptr<KeyboardShortcutsController> shortcuts_;
  // The text holds "minor" three times, as Minor, minor and MINOR, and "scale" once. The tests
  // count on these numbers.
  std::shared_ptr<FakePage> page_ = std::make_shared<FakePage>(
      u"The Minor key. A mélodic minor scale; the MINOR third.");
  // Members are built in the order they are declared, so page_ must stand above this line, and
  // both page_ and navigation_ above zoom_.
  WebViewNavigationController controller_{page_};
  testing::FakePageNavigation navigation_;
  WebViewZoomTarget zoom_{page_, navigation_, false};  // as every web view here: no zoom
  std::unique_ptr<Gtk::Window> window_;
  RouteOverlay* overlay_ = nullptr;
  std::unique_ptr<AppActionDispatcher> dispatcher_;
  Gtk::Button* anchor_ = nullptr;
  WebViewNavigationPopoverBody* body_ = nullptr;
  std::shared_ptr<Route> route_;
};

TEST_F(WebViewNavigationPopoverTest, SearchWaitsForThePageThenListsAndMovesThroughItsMatches) {
  open();
  EXPECT_EQ(body_->scaffold().tabCount(), 1);
  EXPECT_FALSE(tab().showsResults());
  EXPECT_EQ(tab().message().get_text(), "Search becomes available once the page loads.");
  EXPECT_FALSE(tab().field().get_sensitive());

  // The popover is already open here: the tab has to change from its message to the results by
  // itself.
  controller_.setPageReady(true);
  test::drain();
  EXPECT_TRUE(tab().showsResults());
  ASSERT_TRUE(tab().field().get_sensitive());
  test::click(tab().field().entry());
  type("minor");
  EXPECT_EQ(controller_.query(), "minor");
  // All three spellings are found, so the search ignores case.
  ASSERT_EQ(tab().tiles().size(), 3u);
  EXPECT_TRUE(tab().tiles()[0]->selected());
  // The second match is the one the page writes in lower case, and the tile keeps the page's own
  // spelling.
  EXPECT_NE(tab().tiles()[1]->markup().find("minor"), std::string::npos);
  // The first match becomes the current one without any further key or click.
  EXPECT_EQ(page_->current, 0);

  // Next in the field, then a match tapped.
  ASSERT_NE(tab().field().nextButton(), nullptr);
  test::click(*tab().field().nextButton());
  EXPECT_EQ(page_->current, 1);
  EXPECT_TRUE(tab().tiles()[1]->selected());
  // A tap goes straight to its match, and the selection moves with it, so the earlier tiles are no
  // longer selected.
  test::click(*tab().tiles()[2]);
  EXPECT_EQ(page_->current, 2);
  EXPECT_TRUE(tab().tiles()[2]->selected());
  EXPECT_FALSE(tab().tiles()[0]->selected());

  // Escape in the field puts the popover away.
  test::click(tab().field().entry());
  test::x::key(GDK_KEY_Escape);
  test::drain();
  EXPECT_FALSE(route_->isOpen());
}

TEST_F(WebViewNavigationPopoverTest, AProgressLineShowsWhileThePageIsAskedForItsText) {
  controller_.setPageReady(true);
  // The page now holds its reply until answer() is called, which keeps the search pending long
  // enough to look at the progress line.
  page_->answersAtOnce = false;
  open();
  test::click(tab().field().entry());
  type("scale");
  EXPECT_TRUE(tab().progress().showsProgress());
  EXPECT_TRUE(tab().tiles().empty());
  page_->answer();
  test::drain();
  EXPECT_FALSE(tab().progress().showsProgress());
  EXPECT_EQ(tab().tiles().size(), 1u);
}

TEST_F(WebViewNavigationPopoverTest, TheBarPagesThePageAndItsZoomIsOffWhereTheWebViewCannotZoom) {
  controller_.setPageReady(true);
  open();
  WebViewNavigationBottomBar& bar = body_->bottomBar();
  EXPECT_FALSE(bar.zoomInButton().enabled());
  EXPECT_FALSE(bar.zoomOutButton().enabled());
  EXPECT_FALSE(bar.layoutPlaceholder().get_sensitive());
  EXPECT_EQ(bar.layoutPlaceholder().get_opacity(), 0);
  const std::vector<NavigationPopoverActionButton*>& paging = bar.pagingButtons();
  ASSERT_EQ(paging.size(), 4u);
  // Each step starts from the screen the one before it left: button 2 goes on by one, 1 goes back
  // by one, 3 jumps to the end at 99 and 0 returns to the start. The order matters, since the
  // shortcut below expects to leave from screen 0 and arrive at 1.
  const struct {
    int button;
    int screen;
  } steps[] = {{2, 1}, {2, 2}, {1, 1}, {3, 99}, {0, 0}};
  for (const auto& step : steps) {
    test::click(*paging[step.button]);
    EXPECT_EQ(page_->screen, step.screen) << paging[step.button]->action().label;
  }
  // Their shortcuts answer while the popover is open; the zoom shortcuts do not.
  test::x::key(GDK_KEY_Down, {GDK_KEY_Control_L});
  test::drain();
  EXPECT_EQ(page_->screen, 1);
  // An unchanged number of calls shows that the zoom shortcut did not reach the page.
  const size_t calls = page_->calls.size();
  test::x::key(GDK_KEY_equal, {GDK_KEY_Control_L});
  test::drain();
  EXPECT_EQ(page_->calls.size(), calls);
}

TEST_F(WebViewNavigationPopoverTest, ItsShortcutsFocusTheFieldAndCloseIt) {
  controller_.setPageReady(true);
  open();
  // The focus starts on the anchor, outside the popover, so only the shortcut can bring it into
  // the field.
  anchor_->grab_focus();
  test::x::key(GDK_KEY_f, {GDK_KEY_Control_L});
  ASSERT_TRUE(test::runUntil([&] { return tab().field().fieldHasFocus(); }));
  // Sent while the search field has the focus: the closing shortcut must work from there too.
  test::x::key(GDK_KEY_n, {GDK_KEY_Alt_L});
  test::drain();
  EXPECT_FALSE(route_->isOpen());
}

}  // namespace
}  // namespace vv
