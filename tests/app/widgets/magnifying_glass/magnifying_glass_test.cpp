// The magnifying glass over a content area in a window, driven through the X server: the lens
// showing the content enlarged about the tip, dragging it, resizing it by the rim (and the swing
// back), the pill's buttons and Alt with the wheel, Escape (but not from a text field), and clicks
// beside the lens reaching the content below.

#include "app/widgets/magnifying_glass/magnifying_glass.h"

#include <gtest/gtest.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <cmath>

#include "app/platform/glib_scheduler.h"
#include "app/toolkit/route_overlay.h"
#include "app/widgets/magnifying_glass/magnifying_glass_session.h"
#include "support/gtkmm_harness.h"

namespace vv {
namespace {

// The content: white with a red square of 20 pixels about (300, 400). Counts the wheel notches
// that reach it.
class Page : public Gtk::DrawingArea {
 public:
  Page() { add_events(Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK); }
  int wheel = 0;

 protected:
  bool on_scroll_event(GdkEventScroll* event) override {
    const bool down = event->direction == GDK_SCROLL_DOWN ||
                      (event->direction == GDK_SCROLL_SMOOTH && event->delta_y > 0);
    if (down) ++wheel;
    return true;
  }
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    cr->set_source_rgb(1, 1, 1);
    cr->paint();
    cr->set_source_rgb(1, 0, 0);
    cr->rectangle(290, 390, 20, 20);
    cr->fill();
    return true;
  }
};

class MagnifyingGlassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    Scheduler::setInstance(&scheduler_);
    MagnifyingGlassSession::instance().reset();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(600, 800);
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    page_ = Gtk::make_managed<Page>();
    pageButton_ = Gtk::make_managed<Gtk::Button>();
    entry_ = Gtk::make_managed<Gtk::Entry>();
    // The page under the program's routes, as in the shell.
    routes_ = Gtk::make_managed<RouteOverlay>();
    window_->add(*routes_);
    routes_->setPage(*overlay_);
    overlay_->add(*page_);
    pageButton_->set_label("Below");
    pageButton_->set_halign(Gtk::ALIGN_START);
    pageButton_->set_valign(Gtk::ALIGN_START);
    // Inside the corner of the lens's square, outside its round gesture area.
    pageButton_->set_margin_start(380);
    pageButton_->set_margin_top(366);
    pageButton_->signal_clicked().connect([this] { ++pageClicks_; });
    entry_->set_halign(Gtk::ALIGN_END);
    entry_->set_valign(Gtk::ALIGN_END);
    overlay_->add_overlay(*pageButton_);
    overlay_->add_overlay(*entry_);
    glass_ = Gtk::make_managed<MagnifyingGlass>(0, Rect{0, 0, 600, 800},
                                                magnifyingGlassBackdrop(*page_, *overlay_),
                                                [this] { ++closed_; });
    overlay_->add_overlay(*glass_);
    test::showAndWait(*window_);
    test::drain();
  }
  void TearDown() override {
    window_.reset();
    Scheduler::setInstance(nullptr);
  }

  // Drags with the X server's pointer from `from` to `to`, in the glass's coordinates.
  void drag(Point from, Point to) {
    test::x::drag(*glass_, {from.x, from.y}, {to.x, to.y});
    test::drain();
  }
  uint32_t pixelOnScreen(Point p) {
    test::runFor(std::chrono::milliseconds(50));
    auto shot = Gdk::Pixbuf::create(window_->get_window(), 0, 0, 600, 800);
    return test::pixelAt(shot, static_cast<int>(p.x), static_cast<int>(p.y));
  }

  GlibScheduler scheduler_;
  std::unique_ptr<Gtk::Window> window_;
  // Made once GTK has started (in SetUp); the window owns them.
  RouteOverlay* routes_ = nullptr;
  Gtk::Overlay* overlay_ = nullptr;
  Page* page_ = nullptr;
  Gtk::Button* pageButton_ = nullptr;
  Gtk::Entry* entry_ = nullptr;
  MagnifyingGlass* glass_ = nullptr;
  int closed_ = 0;
  int pageClicks_ = 0;
};

TEST_F(MagnifyingGlassTest, ShowsTheContentEnlargedAboutTheTipAboveIt) {
  const MagnifyingGlassLayout& layout = glass_->layout();
  EXPECT_EQ(layout.tip, (Point{300, 400}));
  EXPECT_EQ(layout.center, (Point{300, 286.5}));
  // The red square at the tip fills the lens's middle, twice its size: red 15 pixels off centre,
  // white 30 pixels off (beyond its enlarged edge at 20).
  EXPECT_EQ(pixelOnScreen(layout.center) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(pixelOnScreen({layout.center.x + 15, layout.center.y}) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(pixelOnScreen({layout.center.x + 30, layout.center.y}) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(glass_->magnificationText().get_text(), "2\u00d7");
}

TEST_F(MagnifyingGlassTest, DraggingTheLensMovesTheTipAndIsRemembered) {
  const Point center = glass_->layout().center;
  drag(center, {center.x - 80, center.y + 40});
  EXPECT_FALSE(glass_->dragKind().has_value());
  EXPECT_NEAR(glass_->layout().tip.x, 220, 1);
  EXPECT_NEAR(glass_->layout().tip.y, 440, 1);
  auto remembered = MagnifyingGlassSession::instance().tip(0);
  ASSERT_TRUE(remembered.has_value());
  EXPECT_NEAR(remembered->x, 220, 1);
  // The tip never leaves the area.
  drag(glass_->layout().center, {5, 790});
  EXPECT_GE(glass_->layout().tip.x, 0);
  EXPECT_LE(glass_->layout().tip.y, 800);
}

TEST_F(MagnifyingGlassTest, TheRimResizesKeepingTheDirectionThenSwingsBack) {
  // Move the tip near the left edge first: the lens hangs to the right of it.
  const Point center = glass_->layout().center;
  drag(center, {center.x - 250, center.y});
  const double angleBefore = glass_->layout().angle();
  ASSERT_GT(angleBefore, -M_PI / 2 + 0.3);  // swung towards the right
  // Grab the rim on the far side from the tip and pull outward.
  const MagnifyingGlassLayout before = glass_->layout();
  const Point rim{before.center.x + std::cos(angleBefore) * (before.radius + 1),
                  before.center.y + std::sin(angleBefore) * (before.radius + 1)};
  test::x::drag(*glass_, {rim.x, rim.y}, {rim.x + 30 * std::cos(angleBefore), rim.y + 30 * std::sin(angleBefore)},
                12, std::chrono::milliseconds(8), 1, false);
  test::drain();
  EXPECT_EQ(glass_->dragKind(), MagnifyingGlass::DragKind::resize);
  EXPECT_GT(glass_->layout().radius, before.radius + 5);
  EXPECT_NEAR(glass_->layout().angle(), angleBefore, 1e-6);
  test::x::buttonUp();
  test::drain();
  test::runFor(std::chrono::milliseconds(300));
  auto diameter = MagnifyingGlassSession::instance().diameter();
  ASSERT_TRUE(diameter.has_value());
  EXPECT_GT(*diameter, 180);
  EXPECT_LE(*diameter, 320);
  // Settled back to the natural direction for the new size.
  const auto natural = MagnifyingGlassLayout::compute(glass_->layout().tip, {600, 800}, *diameter, 0);
  EXPECT_NEAR(glass_->layout().angle(), natural.angle(), 1e-6);
}

TEST_F(MagnifyingGlassTest, APointerThatJumpsOntoThePillClicksAtOnce) {
  // From outside the window, and from the page beside the glass, straight onto "+" and "−",
  // pressed with no motion in between.
  const std::vector<std::pair<Gtk::Button*, bool>> cases = {{&glass_->moreButton(), false},
                                                            {&glass_->lessButton(), false},
                                                            {&glass_->moreButton(), true},
                                                            {&glass_->lessButton(), true}};
  for (auto [button, fromPage] : cases) {
    const double before = glass_->magnification();
    test::x::moveTo(fromPage ? test::x::onScreen(*page_, 20, 780) : test::x::screenCorner());
    test::x::click(*button);
    test::drain();
    EXPECT_NE(glass_->magnification(), before);
    test::runFor(std::chrono::milliseconds(400));  // not a double click
  }
}

TEST_F(MagnifyingGlassTest, ThePillAndAltWheelStepTheMagnification) {
  test::cross(glass_->moreButton(), true);  // a hand comes to the pill
  for (int i = 0; i < 3; ++i) {
    test::click(glass_->moreButton());
    test::runFor(std::chrono::milliseconds(400));  // three clicks, not a triple click
  }
  EXPECT_DOUBLE_EQ(glass_->magnification(), 4.0);
  EXPECT_EQ(glass_->magnificationText().get_text(), "4\u00d7");
  EXPECT_FALSE(glass_->moreButton().get_sensitive());
  {
    test::x::Held alt({GDK_KEY_Alt_L});
    const Point c = glass_->layout().center;
    for (int i = 0; i < 4; ++i) test::x::wheel(*glass_, {c.x, c.y}, 1);  // down: less
    test::drain();
  }
  EXPECT_DOUBLE_EQ(glass_->magnification(), 1.5);
  EXPECT_EQ(glass_->magnificationText().get_text(), "1.5\u00d7");
  EXPECT_FALSE(glass_->lessButton().get_sensitive());
  EXPECT_TRUE(glass_->moreButton().get_sensitive());
  EXPECT_DOUBLE_EQ(MagnifyingGlassSession::instance().magnification(), 1.5);
}

TEST_F(MagnifyingGlassTest, EscapeClosesExceptFromATextField) {
  entry_->grab_focus();
  test::sendKey(*window_, GDK_KEY_Escape);
  EXPECT_EQ(closed_, 0);
  pageButton_->grab_focus();
  test::sendKey(*window_, GDK_KEY_Escape);
  EXPECT_EQ(closed_, 1);
}

TEST_F(MagnifyingGlassTest, EscapePutsAwayAPopoverAboveTheGlassFirst) {
  auto* inside = Gtk::make_managed<Gtk::Button>("Inside");
  auto route = routes_->push(*inside, RouteOptions::popover(Rect{10, 10, 40, 20}));
  inside->grab_focus();
  test::drain();
  test::sendKey(*window_, GDK_KEY_Escape);
  EXPECT_FALSE(route->isOpen());
  EXPECT_EQ(closed_, 0);
  pageButton_->grab_focus();
  test::sendKey(*window_, GDK_KEY_Escape);
  EXPECT_EQ(closed_, 1);
}

TEST_F(MagnifyingGlassTest, TheBareWheelOverTheLensScrollsThePageBelow) {
  // Over the page, under the glass, a full-size layer that lets the pointer through (as a page
  // indicator does).
  auto* layer = Gtk::make_managed<Gtk::Label>("layer");
  overlay_->add_overlay(*layer);
  overlay_->set_overlay_pass_through(*layer, true);
  overlay_->reorder_overlay(*glass_, -1);
  layer->show();
  test::drain();
  const Point c = glass_->layout().center;
  test::x::wheel(*glass_, {c.x, c.y}, 3);
  test::drain();
  EXPECT_GE(page_->wheel, 3);
  EXPECT_DOUBLE_EQ(glass_->magnification(), 2.0);  // the glass itself did not change
}

TEST_F(MagnifyingGlassTest, AClickBesideTheLensReachesThePageBelow) {
  const MagnifyingGlassLayout& layout = glass_->layout();
  const double reach = layout.radius + 5.5 + 12;
  int x = 0, y = 0;
  pageButton_->translate_coordinates(*glass_, 6, 6, x, y);
  const Point p{static_cast<double>(x), static_cast<double>(y)};
  // Within the glass's square, outside its round gesture area.
  ASSERT_LT(std::abs(p.x - layout.center.x), reach);
  ASSERT_LT(std::abs(p.y - layout.center.y), reach);
  ASSERT_GT(std::hypot(p.x - layout.center.x, p.y - layout.center.y), reach);
  test::click(*pageButton_, 6, 6);
  EXPECT_EQ(pageClicks_, 1);
  // Inside the disc the glass takes the press.
  test::x::click(*glass_, layout.center.x, layout.center.y);
  test::drain();
  EXPECT_EQ(pageClicks_, 1);
}

}  // namespace
}  // namespace vv
