// Transient messages at the bottom of the window: shown for their duration, one at a time in
// order, hidden on request, and the action runs once and hides its message; the action is reached
// with the pointer and the keyboard, and the page takes clicks when no message is shown.

#include "app/toolkit/message_host.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>

#include "app/toolkit/route_overlay.h"
#include "base/manual_scheduler.h"
#include "support/gtkmm_harness.h"

namespace vv {
namespace {

TransientMessage message(std::string text, Millis duration = Millis(4000)) {
  TransientMessage m;
  m.text = std::move(text);
  m.duration = duration;
  return m;
}

class MessageHostTest : public testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(600, 400);
    overlay_ = Gtk::make_managed<RouteOverlay>(scheduler_);
    // The page is one big button, so a click that falls through the bar is seen.
    pageButton_ = Gtk::make_managed<Gtk::Button>("The page");
    pageButton_->signal_clicked().connect([this] { ++pageClicks_; });
    overlay_->setPage(*pageButton_);
    window_->add(*overlay_);
    test::showAndWait(*window_);
  }
  void TearDown() override { window_.reset(); }

  MessageHost& host() { return overlay_->messages(); }

  ManualScheduler scheduler_;
  std::unique_ptr<Gtk::Window> window_;
  RouteOverlay* overlay_ = nullptr;
  Gtk::Button* pageButton_ = nullptr;
  int pageClicks_ = 0;
};

TEST_F(MessageHostTest, ShowsAMessageForItsDuration) {
  host().showMessage(message("Settings reset", Millis(8000)));
  test::drain();
  EXPECT_TRUE(host().get_reveal_child());
  EXPECT_EQ(host().textLabel().get_text(), "Settings reset");
  EXPECT_FALSE(host().actionButton().get_visible());

  scheduler_.advance(Millis(7999));
  EXPECT_TRUE(host().isShowing());
  scheduler_.advance(Millis(1));
  EXPECT_FALSE(host().isShowing());
  EXPECT_FALSE(host().get_reveal_child());
}

TEST_F(MessageHostTest, LaterMessagesWaitTheirTurn) {
  host().showMessage(message("first", Millis(1000)));
  host().showMessage(message("second", Millis(1000)));
  EXPECT_EQ(host().current()->text, "first");
  EXPECT_EQ(host().waiting(), 1u);

  host().hideCurrent();
  EXPECT_EQ(host().current()->text, "second");
  EXPECT_EQ(host().textLabel().get_text(), "second");
  scheduler_.advance(Millis(1000));
  EXPECT_FALSE(host().isShowing());
}

TEST_F(MessageHostTest, TheActionRunsOnceAndHidesItsMessage) {
  int undone = 0;
  TransientMessage withAction = message("Settings reset");
  withAction.actionLabel = "Undo";
  withAction.onAction = [&] { ++undone; };
  host().showMessage(withAction);
  test::drain();
  ASSERT_TRUE(host().actionButton().get_visible());
  EXPECT_EQ(host().actionButton().get_label(), "Undo");

  host().actionButton().clicked();
  host().actionButton().clicked();
  EXPECT_EQ(undone, 1);
  EXPECT_FALSE(host().isShowing());
}

// The bar lies over the page: with the pointer and with Tab, its action is reached, and once the
// bar has gone, the page beneath takes the click again.
class MessageHostInputTest : public MessageHostTest {
 protected:
  void showUndo() {
    TransientMessage withAction = message("Settings reset", Millis(8000));
    withAction.actionLabel = "Undo";
    withAction.onAction = [this] { ++undone_; };
    host().showMessage(withAction);
    ASSERT_TRUE(test::runUntil([&] { return host().get_child_revealed(); }));
    test::drain();
  }

  int undone_ = 0;
};

TEST_F(MessageHostInputTest, AClickOnTheActionRunsItAndNotThePageBeneath) {
  showUndo();
  const test::x::ScreenPoint action = test::x::onScreen(host().actionButton());
  test::click(host().actionButton());
  EXPECT_EQ(undone_, 1);
  EXPECT_EQ(pageClicks_, 0);

  ASSERT_TRUE(test::runUntil([&] { return !host().get_visible(); }));
  test::x::clickAt(action);  // where the bar was
  test::drain();
  EXPECT_EQ(pageClicks_, 1);
  EXPECT_EQ(undone_, 1);
}

TEST_F(MessageHostInputTest, TabReachesTheActionAndEnterRunsIt) {
  pageButton_->grab_focus();
  showUndo();
  test::sendKey(*window_, GDK_KEY_Tab);
  EXPECT_TRUE(host().actionButton().has_focus());
  test::sendKey(*window_, GDK_KEY_Return);
  EXPECT_EQ(undone_, 1);
  EXPECT_EQ(pageClicks_, 0);
}

TEST_F(MessageHostTest, ClearDropsTheWaitingMessages) {
  host().showMessage(message("first"));
  host().showMessage(message("second"));
  host().clear();
  EXPECT_FALSE(host().isShowing());
  EXPECT_EQ(host().waiting(), 0u);
  EXPECT_EQ(scheduler_.pendingTimers(), 0u);
}

}  // namespace
}  // namespace vv
