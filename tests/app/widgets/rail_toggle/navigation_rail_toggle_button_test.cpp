// The rail toggle as a real widget: its tooltip only while collapsed, its label for
// accessibility, its size following the extension, and a click calling back.

#include "app/widgets/rail_toggle/navigation_rail_toggle_button.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/window.h>

#include "base/manual_scheduler.h"
#include "support/gtkmm_harness.h"

namespace vv {
namespace {

class NavigationRailToggleButtonTest : public testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    // Set before the button is built and cleared only after the window is gone, so the widget's
    // whole life falls within the scheduler's.
    Scheduler::setInstance(&scheduler_);
    window_ = std::make_unique<Gtk::Window>();
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    button_ = Gtk::make_managed<NavigationRailToggleButton>(0xF716, "Expand Menu",
                                                            "Expand Menu (Ctrl+])",
                                                            [this] { ++presses_; });
    // A vertical box would otherwise stretch the button across the 400-pixel window, and the width
    // checks would measure the window instead of the button.
    button_->set_halign(Gtk::ALIGN_START);
    column->pack_start(*button_, Gtk::PACK_SHRINK);
    window_->add(*column);
    window_->set_default_size(400, 200);
    test::showAndWait(*window_);
  }
  void TearDown() override {
    // Destroys the managed button too, so button_ must not be used after this.
    window_.reset();
    Scheduler::setInstance(nullptr);
  }

  ManualScheduler scheduler_;
  std::unique_ptr<Gtk::Window> window_;
  NavigationRailToggleButton* button_ = nullptr;
  int presses_ = 0;
};

TEST_F(NavigationRailToggleButtonTest, CollapsedItIsOneColumnWithATooltip) {
  EXPECT_EQ(button_->get_allocated_width(), 80);
  ASSERT_NE(button_->tooltip(), nullptr);
  EXPECT_EQ(button_->tooltip()->message(), "Expand Menu (Ctrl+])");
  EXPECT_EQ(button_->get_accessible()->get_name(), "Expand Menu");
}

// The tooltip is checked straight after setExtension, but the width changes only once GTK
// allocates again, so it has to be waited for. Extended, 256 is a lower bound because a long label
// may widen the row; collapsed, the width must return to exactly 80.
TEST_F(NavigationRailToggleButtonTest, ExtendedItShowsItsLabelAndNoTooltip) {
  button_->setExtension(1);
  EXPECT_EQ(button_->tooltip(), nullptr);
  EXPECT_TRUE(test::runUntil([&] { return button_->get_allocated_width() >= 256; },
                             std::chrono::seconds(5)));
  button_->setExtension(0);
  EXPECT_NE(button_->tooltip(), nullptr);
  EXPECT_TRUE(test::runUntil([&] { return button_->get_allocated_width() == 80; },
                             std::chrono::seconds(5)));
}

// Presses are counted rather than flagged, so a click that called back twice would fail as well.
TEST_F(NavigationRailToggleButtonTest, AClickCallsBack) {
  test::click(*button_);
  EXPECT_EQ(presses_, 1);
}

}  // namespace
}  // namespace vv
