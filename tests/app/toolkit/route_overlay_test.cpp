// The root overlay's route stack driven through real input: focus moves into a route and back and
// Tab stays inside it, Escape closes the top route, a click outside a popover dismisses it, a click
// inside does not, and a route that is not dismissible stays.

#include "app/toolkit/route_overlay.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <functional>

#include "base/manual_scheduler.h"
#include "support/gtkmm_harness.h"

namespace vv {
namespace {

class RouteOverlayTest : public testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(800, 600);
    overlay_ = Gtk::make_managed<RouteOverlay>(scheduler_);
    page_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    pageButton_ = Gtk::make_managed<Gtk::Button>("On the page");
    pageButton_->set_halign(Gtk::ALIGN_START);
    pageButton_->set_valign(Gtk::ALIGN_START);
    pageButton_->signal_clicked().connect([this] { ++pageClicks_; });
    page_->pack_start(*pageButton_, Gtk::PACK_SHRINK);
    overlay_->setPage(*page_);
    window_->add(*overlay_);
    test::showAndWait(*window_);
    pageButton_->grab_focus();
  }
  void TearDown() override { window_.reset(); }

  // A dialog body with an entry and a button; `entry` and `button` point into it.
  Gtk::Box& makeBody(Gtk::Entry** entry = nullptr, Gtk::Button** button = nullptr) {
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    body->set_size_request(240, 120);
    auto* e = Gtk::make_managed<Gtk::Entry>();
    auto* b = Gtk::make_managed<Gtk::Button>("Inside");
    body->pack_start(*e, Gtk::PACK_SHRINK);
    body->pack_start(*b, Gtk::PACK_SHRINK);
    body->show_all();
    if (entry) *entry = e;
    if (button) *button = b;
    return *body;
  }

  ManualScheduler scheduler_;
  std::unique_ptr<Gtk::Window> window_;
  RouteOverlay* overlay_ = nullptr;
  Gtk::Box* page_ = nullptr;
  Gtk::Button* pageButton_ = nullptr;
  int pageClicks_ = 0;
};

TEST_F(RouteOverlayTest, ThePageIsTheCurrentRouteUntilARouteOpens) {
  Route* pageRoute = RouteOverlay::routeOf(*pageButton_);
  ASSERT_NE(pageRoute, nullptr);
  EXPECT_TRUE(pageRoute->isBase());
  EXPECT_TRUE(pageRoute->isCurrent());

  Gtk::Entry* entry = nullptr;
  auto dialog = overlay_->push(makeBody(&entry), RouteOptions::dialog());
  test::drain();
  EXPECT_EQ(overlay_->depth(), 1u);
  EXPECT_FALSE(pageRoute->isCurrent());
  EXPECT_TRUE(dialog->isCurrent());
  EXPECT_EQ(RouteOverlay::routeOf(*entry), dialog.get());
}

TEST_F(RouteOverlayTest, FocusMovesIntoTheRouteAndBackWhenEscapeClosesIt) {
  ASSERT_TRUE(pageButton_->is_focus());
  Gtk::Entry* entry = nullptr;
  auto dialog = overlay_->push(makeBody(&entry), RouteOptions::dialog());
  test::drain();
  EXPECT_TRUE(entry->is_focus());

  bool closed = false;
  dialog->signalClosed().connect([&] { closed = true; });
  test::sendKey(*window_, GDK_KEY_Escape);
  test::drain();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(dialog->isOpen());
  EXPECT_EQ(overlay_->depth(), 0u);
  EXPECT_TRUE(pageButton_->is_focus());
}

// Tab and Shift+Tab go round the open route's controls and never reach the page beneath; with no
// route open they reach the page again.
TEST_F(RouteOverlayTest, TabStaysInsideTheTopRouteInBothDirections) {
  Gtk::Entry* entry = nullptr;
  Gtk::Button* inside = nullptr;
  auto dialog = overlay_->push(makeBody(&entry, &inside), RouteOptions::dialog());
  test::drain();
  ASSERT_TRUE(entry->is_focus());

  struct Step {
    GdkModifierType state;
    Gtk::Widget* expected;
  };
  const Step steps[] = {
      {GdkModifierType(0), inside},
      {GdkModifierType(0), entry},  // round forwards
      {GDK_SHIFT_MASK, inside},
      {GDK_SHIFT_MASK, entry},  // and backwards
  };
  for (const Step& step : steps) {
    test::sendKey(*window_, GDK_KEY_Tab, step.state);
    EXPECT_TRUE(step.expected->is_focus());
    EXPECT_FALSE(pageButton_->has_focus());
  }

  dialog->close();
  test::drain();
  EXPECT_TRUE(pageButton_->is_focus());
}

// What floats above every route (tooltip bubbles) is only drawn: a click on it reaches the page.
TEST_F(RouteOverlayTest, TheFloatingLayerLetsClicksThrough) {
  auto* bubble = Gtk::make_managed<Gtk::Box>();
  bubble->add(*Gtk::make_managed<Gtk::Label>("A bubble over the page's button"));
  bubble->show_all();
  int x = 0, y = 0;
  ASSERT_TRUE(pageButton_->translate_coordinates(*overlay_, 0, 0, x, y));
  overlay_->floatingLayer().put(*bubble, x, y);
  test::drain();
  test::click(*pageButton_, 4, 4);
  EXPECT_EQ(pageClicks_, 1);
}

TEST_F(RouteOverlayTest, EscapeClosesOnlyTheTopRoute) {
  auto lower = overlay_->push(makeBody(), RouteOptions::dialog());
  auto upper = overlay_->push(makeBody(), RouteOptions::dialog());
  test::drain();
  test::sendKey(*window_, GDK_KEY_Escape);
  test::drain();
  EXPECT_FALSE(upper->isOpen());
  EXPECT_TRUE(lower->isOpen());
  EXPECT_TRUE(lower->isCurrent());
}

TEST_F(RouteOverlayTest, ClickOutsideAPopoverDismissesItWithoutReachingThePage) {
  Gtk::Button* inside = nullptr;
  auto popover =
      overlay_->push(makeBody(nullptr, &inside), RouteOptions::popover({400, 300, 40, 40}));
  test::drain();

  test::click(*inside);
  test::drain();
  EXPECT_TRUE(popover->isOpen());

  test::click(*pageButton_);  // on the barrier, above the page's button
  test::drain();
  EXPECT_FALSE(popover->isOpen());
  EXPECT_EQ(pageClicks_, 0);

  test::click(*pageButton_);  // the page takes clicks again
  test::drain();
  EXPECT_EQ(pageClicks_, 1);
}

TEST_F(RouteOverlayTest, ARouteThatIsNotDismissibleStays) {
  auto dialog = overlay_->push(makeBody(), RouteOptions::dialog(false));
  test::drain();
  test::sendKey(*window_, GDK_KEY_Escape);
  test::click(*pageButton_);
  test::drain();
  EXPECT_TRUE(dialog->isOpen());
  dialog->close();
  test::drain();
  EXPECT_FALSE(dialog->isOpen());
}

TEST_F(RouteOverlayTest, AButtonInsideTheRouteMayCloseIt) {
  Gtk::Button* inside = nullptr;
  auto dialog = overlay_->push(makeBody(nullptr, &inside), RouteOptions::dialog());
  inside->signal_clicked().connect([&] { dialog->close(); });
  test::drain();
  test::click(*inside);
  test::drain();
  EXPECT_FALSE(dialog->isOpen());
  EXPECT_EQ(overlay_->depth(), 0u);
}

TEST_F(RouteOverlayTest, TheContentIsPlacedWhereTheOptionsSay) {
  Gtk::Entry* entry = nullptr;
  auto popover = overlay_->push(makeBody(&entry), RouteOptions::popover({100, 60, 40, 40}));
  test::runUntil([&] { return popover->content()->get_allocated_width() >= 240; });
  test::drain();
  int x = 0, y = 0;
  ASSERT_TRUE(popover->content()->translate_coordinates(*overlay_, 0, 0, x, y));
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 104);
}

TEST_F(RouteOverlayTest, AnExitTransitionKeepsTheContentDrawnButLetsClicksThrough) {
  Gtk::Button* inside = nullptr;
  std::function<void()> finish;
  // Away from the page's button.
  RouteOptions options = RouteOptions::popover(Rect{500, 400, 10, 10});
  options.exitTransition = [&](std::function<void()> finished) { finish = std::move(finished); };
  auto route = overlay_->push(makeBody(nullptr, &inside), options);
  test::drain();
  bool closed = false;
  route->signalClosed().connect([&] { closed = true; });

  test::sendKey(*window_, GDK_KEY_Escape);
  EXPECT_TRUE(closed);
  EXPECT_EQ(overlay_->depth(), 0u);
  EXPECT_TRUE(overlay_->baseRoute().isCurrent());
  ASSERT_TRUE(finish);
  // Still on screen while it plays its exit, but the page takes clicks again at once.
  EXPECT_TRUE(inside->get_mapped());
  test::click(*pageButton_);
  EXPECT_EQ(pageClicks_, 1);

  finish();
  EXPECT_FALSE(inside->get_mapped());  // off screen now, freed once idle
  test::drain();
  finish();  // a second call does nothing
  test::drain();
}

}  // namespace
}  // namespace vv
