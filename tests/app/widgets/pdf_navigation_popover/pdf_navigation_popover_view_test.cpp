// The speech-bubble popover in a window, driven through the X server: where it opens for anchors
// in different places, that it follows its anchor when the window is resized, that Escape, a
// click outside and a click on a web view close it (releasing the web-view barrier), and how it
// draws at the ends of its transition.

#include "app/widgets/pdf_navigation_popover/pdf_navigation_popover.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/fixed.h>
#include <gtkmm/window.h>

#include <string>
#include <vector>

#include "app/platform/glib_scheduler.h"
#include "app/toolkit/route_overlay.h"
#include "support/gtkmm_harness.h"

namespace vv {
namespace {

using Direction = PdfNavigationPopoverDirection;

constexpr Argb kBackground = 0xFF336699;
constexpr Argb kBorder = 0x66000000;

// Records what the barrier asks of the native side.
class RecordingChannel : public WebViewNativeChannel {
 public:
  explicit RecordingChannel(std::vector<std::string>& calls)
      : WebViewNativeChannel("test/barrier"), calls_(calls) {}
  Future<std::optional<std::string>> invoke(const std::string& method,
                                            const std::string&) override {
    calls_.push_back(method);
    return Future<std::optional<std::string>>::ready(std::nullopt);
  }

 private:
  std::vector<std::string>& calls_;
};

class PdfNavigationPopoverViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    Scheduler::setInstance(&scheduler_);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1280, 800);
    overlay_ = Gtk::make_managed<RouteOverlay>();
    page_ = Gtk::make_managed<Gtk::Fixed>();
    anchor_ = Gtk::make_managed<Gtk::Button>("Anchor");
    anchor_->set_size_request(40, 40);
    page_->put(*anchor_, 600, 8);
    overlay_->setPage(*page_);
    window_->add(*overlay_);
    test::showAndWait(*window_);
    barrier_ = std::make_unique<WebViewClickBarrier>(
        std::make_unique<RecordingChannel>(barrierCalls_), /*webViewsExist=*/true);
  }
  void TearDown() override {
    window_.reset();
    Scheduler::setInstance(nullptr);
  }

  GlibScheduler scheduler_;

  // A body of a fixed size with one button.
  Gtk::Box& body(int width = 300, int height = 200) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    box->set_size_request(width, height);
    inside_ = Gtk::make_managed<Gtk::Button>("Inside");
    box->pack_start(*inside_, Gtk::PACK_SHRINK);
    box->show_all();
    return *box;
  }

  std::shared_ptr<Route> open(Direction direction = Direction::bottom, int width = 300,
                              int height = 200) {
    auto route = showPdfNavigationPopover(*anchor_, body(width, height), kBackground, kBorder,
                                          direction, *barrier_);
    bubble_ = route ? pdfNavigationPopoverBubbleOf(*inside_) : nullptr;
    EXPECT_TRUE(test::runUntil([&] { return bubble_ && !bubble_->isAnimating(); }));
    test::drain();
    return route;
  }

  void moveAnchor(int x, int y) {
    page_->move(*anchor_, x, y);
    test::drain();
  }

  // The bubble on screen, in the overlay's coordinates.
  Rect bubbleRect() const {
    int x = 0, y = 0;
    bubble_->translate_coordinates(*overlay_, 0, 0, x, y);
    return {double(x), double(y), double(bubble_->get_allocated_width()),
            double(bubble_->get_allocated_height())};
  }
  // Closes the popover and waits until its bubble is gone after the exit.
  void closeAndWait(Route& route) {
    bool gone = false;
    g_object_weak_ref(
        G_OBJECT(bubble_->gobj()),
        +[](gpointer data, GObject*) { *static_cast<bool*>(data) = true; }, &gone);
    route.close();
    EXPECT_TRUE(test::runUntil([&] { return gone; }));
    bubble_ = nullptr;
  }
  Rect anchorRect() const {
    int x = 0, y = 0;
    anchor_->translate_coordinates(*overlay_, 0, 0, x, y);
    return {double(x), double(y), double(anchor_->get_allocated_width()),
            double(anchor_->get_allocated_height())};
  }
  // The arrow's tip on screen, in the overlay's coordinates.
  Point tip() const {
    const Point origin = bubble_->arrow().scaleOrigin;
    return {bubbleRect().x + origin.x, bubbleRect().y + origin.y};
  }

  std::unique_ptr<Gtk::Window> window_;
  RouteOverlay* overlay_ = nullptr;
  Gtk::Fixed* page_ = nullptr;
  Gtk::Button* anchor_ = nullptr;
  Gtk::Button* inside_ = nullptr;
  PdfNavigationPopoverBubble* bubble_ = nullptr;
  std::vector<std::string> barrierCalls_;
  std::unique_ptr<WebViewClickBarrier> barrier_;
};

TEST_F(PdfNavigationPopoverViewTest, OpensWhereThereIsRoomWithTheArrowOnTheAnchorsCentre) {
  struct Case {
    const char* name;
    int x, y;  // the anchor in the 1280 x 800 window
    Direction requested, effective;
    std::optional<double> bubbleLeft;   // where the bubble must start, when pinned left
    bool pinnedRight = false;           // the bubble ends 12 px before the window's right edge
  };
  const Case cases[] = {
      {"below a title-bar button", 600, 8, Direction::bottom, Direction::bottom, std::nullopt},
      {"40 px above the bottom edge opens above", 600, 800 - 40 - 40, Direction::bottom,
       Direction::top, std::nullopt},
      {"above when asked and there is room", 600, 500, Direction::top, Direction::top,
       std::nullopt},
      {"below when there is no room above", 600, 100, Direction::top, Direction::bottom,
       std::nullopt},
      {"near the left edge starts 12 px in", 20, 8, Direction::bottom, Direction::bottom, 12.0},
      {"near the right edge ends 12 px in", 1200, 8, Direction::bottom, Direction::bottom,
       std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    moveAnchor(c.x, c.y);
    auto route = open(c.requested);
    ASSERT_TRUE(route);
    EXPECT_EQ(bubble_->effectiveDirection(), c.effective);
    const Rect bubble = bubbleRect(), anchor = anchorRect();
    EXPECT_EQ(bubble.height, 200 + 12);
    if (c.effective == Direction::bottom) {
      EXPECT_DOUBLE_EQ(bubble.y, anchor.bottom());
      EXPECT_DOUBLE_EQ(tip().y, anchor.bottom());
    } else {
      EXPECT_DOUBLE_EQ(bubble.bottom(), anchor.top());
      EXPECT_DOUBLE_EQ(tip().y, anchor.top());
    }
    EXPECT_DOUBLE_EQ(tip().x, anchor.center().x);
    if (c.bubbleLeft) {
      EXPECT_DOUBLE_EQ(bubble.x, *c.bubbleLeft);
    }
    if (c.pinnedRight) {
      EXPECT_DOUBLE_EQ(bubble.right(), overlay_->get_allocated_width() - 12);
    }
    EXPECT_EQ(bubbleRect().x, bubble_->placedRect().x);
    closeAndWait(*route);
  }
}

TEST_F(PdfNavigationPopoverViewTest, TakesTheFocusAndEscapeClosesItReleasingTheBarrier) {
  anchor_->grab_focus();
  auto route = open();
  bool closed = false;
  route->signalClosed().connect([&] { closed = true; });
  EXPECT_TRUE(barrier_->isRaised());
  Gtk::Widget* focus = window_->get_focus();
  ASSERT_NE(focus, nullptr);
  EXPECT_TRUE(focus->is_ancestor(*bubble_));

  test::sendKey(*window_, GDK_KEY_Escape);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(barrier_->isRaised());
  EXPECT_EQ(barrierCalls_, (std::vector<std::string>{"raise", "lower"}));
  EXPECT_TRUE(anchor_->has_focus());
  EXPECT_EQ(overlay_->depth(), 0u);
}

TEST_F(PdfNavigationPopoverViewTest, AClickOutsideClosesItAndAClickInsideDoesNot) {
  auto route = open();
  int insideClicks = 0;
  inside_->signal_clicked().connect([&] { ++insideClicks; });
  test::click(*inside_);
  EXPECT_EQ(insideClicks, 1);
  EXPECT_TRUE(route->isOpen());

  // Far from the bubble: the barrier takes it.
  test::click(*overlay_, 100, 700);
  EXPECT_FALSE(route->isOpen());
  EXPECT_FALSE(barrier_->isRaised());
}

TEST_F(PdfNavigationPopoverViewTest, AClickOnAWebViewClosesOnlyTheCurrentPopover) {
  auto route = open();
  barrier_->handleBarrierClick();
  EXPECT_FALSE(route->isOpen());
  EXPECT_FALSE(barrier_->isRaised());
}

TEST_F(PdfNavigationPopoverViewTest, FollowsItsAnchorWhenTheWindowIsResized) {
  // An anchor kept at the window's right edge, as the title bar's buttons are.
  page_->remove(*anchor_);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  overlay_->setPage(*row);
  anchor_ = Gtk::make_managed<Gtk::Button>("Anchor");
  anchor_->set_size_request(40, 40);
  anchor_->set_valign(Gtk::ALIGN_START);
  row->pack_end(*anchor_, Gtk::PACK_SHRINK);
  row->show_all();
  test::drain();
  auto route = open(Direction::bottom, 200, 150);
  EXPECT_DOUBLE_EQ(tip().x, anchorRect().center().x);
  const double before = anchorRect().center().x;

  window_->resize(1000, 700);
  ASSERT_TRUE(test::runUntil([&] { return anchorRect().center().x < before - 100; }));
  ASSERT_TRUE(test::runUntil([&] { return !bubble_->isFollowingAnchor(); }));
  test::drain();
  EXPECT_DOUBLE_EQ(tip().x, anchorRect().center().x);
  EXPECT_LE(bubbleRect().right(), 1000 - 12);
}

TEST_F(PdfNavigationPopoverViewTest, DrawsNothingAtScaleZeroAndTheWholeBubbleAtScaleOne) {
  auto route = open(Direction::bottom, 300, 200);
  // What the bubble draws, in its own coordinates (the content itself is transparent).
  auto pixelAt = [&](double x, double y) {
    auto surface = test::drawWidget(*bubble_);
    return test::pixelOf(surface, static_cast<int>(x), static_cast<int>(y));
  };
  const double midX = 150, midY = 12 + 100;
  const Point tipInBubble = bubble_->arrow().scaleOrigin;

  bubble_->setScale(1);
  EXPECT_EQ(pixelAt(midX, midY), kBackground);
  // The arrow is filled just below its tip; the corner outside the radius is not.
  EXPECT_EQ(pixelAt(tipInBubble.x, tipInBubble.y + 8), kBackground);
  EXPECT_NE(pixelAt(1, 12 + 1), kBackground);
  // The border runs along the content's left edge.
  EXPECT_NE(pixelAt(0, midY), kBackground);
  EXPECT_NE(pixelAt(0, midY), 0u);

  bubble_->setScale(0);
  EXPECT_EQ(pixelAt(midX, midY), 0u);
  EXPECT_EQ(pixelAt(tipInBubble.x, tipInBubble.y + 8), 0u);

  // Half grown: the middle of the bubble is still covered, its far corner not.
  bubble_->setScale(0.5);
  EXPECT_NE(pixelAt(299, 211), kBackground);
}

}  // namespace
}  // namespace vv
