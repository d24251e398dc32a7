// The auto-dismissing tooltip under a real pointer entering and leaving its button: it appears
// after the wait, goes away on its own after wait + show, and behaves like a plain tooltip when
// the theme has no show duration.

#include "app/toolkit/auto_dismiss_tooltip.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>

#include "app/toolkit/route_overlay.h"
#include "base/manual_scheduler.h"
#include "support/gtkmm_harness.h"

namespace vv {
namespace {

using std::chrono::seconds;

class AutoDismissTooltipTest : public testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(600, 400);
    overlay_ = Gtk::make_managed<RouteOverlay>(scheduler_);
    auto* page = Gtk::make_managed<Gtk::Box>();
    first_ = Gtk::make_managed<Gtk::Button>("Back");
    second_ = Gtk::make_managed<Gtk::Button>("Forward");
    page->pack_start(*first_, Gtk::PACK_SHRINK);
    page->pack_start(*second_, Gtk::PACK_SHRINK);
    page->set_valign(Gtk::ALIGN_START);
    overlay_->setPage(*page);
    window_->add(*overlay_);
    test::showAndWait(*window_);
  }
  void TearDown() override {
    tooltips_.clear();
    window_.reset();
  }

  AutoDismissTooltip& tooltip(Gtk::Widget& child, const std::string& message,
                              TooltipTheme theme = {}) {
    tooltips_.push_back(std::make_unique<AutoDismissTooltip>(child, message, theme, scheduler_));
    return *tooltips_.back();
  }

  ManualScheduler scheduler_;
  std::unique_ptr<Gtk::Window> window_;
  RouteOverlay* overlay_ = nullptr;
  Gtk::Button* first_ = nullptr;
  Gtk::Button* second_ = nullptr;
  std::vector<std::unique_ptr<AutoDismissTooltip>> tooltips_;
};

TEST_F(AutoDismissTooltipTest, AppearsAfterTheWaitAndGoesAwaySevenSecondsAfterTheEntry) {
  auto& tip = tooltip(*first_, "Back (Ctrl+Left)");
  test::cross(*first_, true);
  scheduler_.advance(Millis(1999));
  EXPECT_FALSE(tip.isShowing());
  scheduler_.advance(Millis(1));
  ASSERT_TRUE(tip.isShowing());
  test::drain();
  EXPECT_TRUE(tip.bubbleLabel().get_mapped());
  EXPECT_EQ(tip.bubbleLabel().get_text(), "Back (Ctrl+Left)");

  int x = 0, y = 0;
  ASSERT_TRUE(
      const_cast<Gtk::Label&>(tip.bubbleLabel()).translate_coordinates(*overlay_, 0, 0, x, y));
  EXPECT_GT(y, first_->get_allocated_height() / 2) << "drawn below the button";

  scheduler_.advance(seconds(5) - Millis(1));
  EXPECT_TRUE(tip.isShowing());
  scheduler_.advance(Millis(1));
  EXPECT_FALSE(tip.isShowing());
}

// A short hint stays on one line (a fixed layer would give the label its minimum width: one word a
// line); a bubble asked to go beside its widget starts past the widget's end edge.
TEST_F(AutoDismissTooltipTest, TheBubbleKeepsShortTextOnOneLineAndMayGoBesideItsWidget) {
  struct Case {
    AutoDismissTooltip::Side side;
    bool beside;
  };
  for (const Case& c :
       {Case{AutoDismissTooltip::Side::below, false}, Case{AutoDismissTooltip::Side::end, true}}) {
    auto& tip = tooltip(*first_, "Reset General Settings");
    tip.setSide(c.side);
    test::cross(*first_, true);
    scheduler_.advance(seconds(2));
    ASSERT_TRUE(tip.isShowing());
    test::drain();
    auto& label = const_cast<Gtk::Label&>(tip.bubbleLabel());
    EXPECT_EQ(label.get_layout()->get_line_count(), 1);

    int x = 0, y = 0, buttonX = 0, buttonY = 0;
    ASSERT_TRUE(label.translate_coordinates(*overlay_, 0, 0, x, y));
    ASSERT_TRUE(first_->translate_coordinates(*overlay_, 0, 0, buttonX, buttonY));
    EXPECT_EQ(x >= buttonX + first_->get_allocated_width(), c.beside) << x;
    test::cross(*first_, false);
    tooltips_.clear();
  }
}

TEST_F(AutoDismissTooltipTest, LeavingCancelsTheTooltip) {
  auto& tip = tooltip(*first_, "Back");
  test::cross(*first_, true);
  scheduler_.advance(seconds(1));
  test::cross(*first_, false);
  scheduler_.advance(seconds(10));
  EXPECT_FALSE(tip.isShowing());
  EXPECT_EQ(scheduler_.pendingTimers(), 0u);
}

TEST_F(AutoDismissTooltipTest, ANewEntryStartsTheTimersAgain) {
  auto& tip = tooltip(*first_, "Back");
  test::cross(*first_, true);
  scheduler_.advance(seconds(6));
  test::cross(*first_, false);
  test::cross(*first_, true);
  scheduler_.advance(seconds(2));
  EXPECT_TRUE(tip.isShowing());
  scheduler_.advance(seconds(4));
  EXPECT_TRUE(tip.isShowing()) << "the first entry's timer was cancelled";
  scheduler_.advance(seconds(1));
  EXPECT_FALSE(tip.isShowing());
}

// One pointer, one tooltip: moving on to the next button takes the first bubble away at once, and
// the next one follows its own wait and show.
TEST_F(AutoDismissTooltipTest, MovingToTheNextButtonHandsTheTooltipOver) {
  auto& back = tooltip(*first_, "Back");
  auto& forward = tooltip(*second_, "Forward", TooltipTheme{Millis(0), Millis(0)});
  test::cross(*second_, true);
  scheduler_.advance(Millis(0));
  ASSERT_TRUE(forward.isShowing());

  test::x::moveTo(test::x::onScreen(*first_));
  test::drain();
  EXPECT_FALSE(forward.isShowing());
  scheduler_.advance(seconds(2));
  EXPECT_TRUE(back.isShowing());
  scheduler_.advance(seconds(5));
  EXPECT_FALSE(back.isShowing());
  EXPECT_FALSE(forward.isShowing());
}

TEST_F(AutoDismissTooltipTest, WithoutAShowDurationItStaysLikeAPlainTooltip) {
  auto& tip = tooltip(*first_, "Back", TooltipTheme{seconds(2), Millis(0)});
  test::cross(*first_, true);
  scheduler_.advance(seconds(60));
  EXPECT_TRUE(tip.isShowing());
  test::click(*first_);
  EXPECT_FALSE(tip.isShowing());
}

}  // namespace
}  // namespace vv
