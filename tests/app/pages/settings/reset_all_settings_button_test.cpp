// The reset-all button under X inside a root overlay: insensitive at the defaults, a confirmation
// dialog whose "Reset" resets everything without an undo and whose "Cancel" or dismissal changes
// nothing, and the resetAllSettings action.

#include "app/pages/settings/reset_all_settings_button.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <memory>

#include "app/pages/settings/reset_all_settings_dialog.h"
#include "app/pages/settings/settings_fixture.h"
#include "app/shortcuts/gtk/app_action_dispatcher.h"
#include "app/toolkit/route_overlay.h"
#include "base/manual_scheduler.h"
#include "support/gtkmm_harness.h"

namespace vv {
namespace {

// The buttons and labels inside `widget`, depth first.
template <class T>
void collect(Gtk::Widget& widget, std::vector<T*>& found) {
  // A match does not end the descent, because a matching widget can be a container itself. A
  // button is one, so collecting labels also reaches the label inside each button.
  if (auto* typed = dynamic_cast<T*>(&widget)) found.push_back(typed);
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) collect(*child, found);
  }
}

// The window owns the managed overlay, page and button, so overlay_ and button_ are plain pointers
// that are valid only while window_ is set.
class ResetAllSettingsButtonTest : public testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    // Installed before the first widget is built, and the overlay gets the same scheduler, so both
    // ways of reaching a scheduler lead to one clock.
    Scheduler::setInstance(&scheduler_);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(800, 600);
    overlay_ = Gtk::make_managed<RouteOverlay>(scheduler_);
    dispatcher_ = std::make_unique<AppActionDispatcher>(*overlay_, s_.shortcuts);
    auto* page = Gtk::make_managed<Gtk::Box>();
    button_ = Gtk::make_managed<ResetAllSettingsButton>(s_.resetter());
    button_->set_halign(Gtk::ALIGN_START);
    button_->set_valign(Gtk::ALIGN_START);
    page->pack_start(*button_, Gtk::PACK_SHRINK);
    overlay_->setPage(*page);
    window_->add(*overlay_);
    test::showAndWait(*window_);
  }
  // GoogleTest calls this even when SetUp ended early, and then both resets act on empty pointers
  // and do nothing.
  void TearDown() override {
    // Takes the managed widgets with it, so overlay_ and button_ dangle from here on.
    window_.reset();
    dispatcher_.reset();
    // The scheduler is a member of the fixture, so the global pointer has to be cleared before the
    // fixture dies.
    Scheduler::setInstance(nullptr);
  }

  // Searches the content of the current route only, so the dialog has to be open. The first button
  // with the label wins, and a missing one throws, which fails the test with the label in the
  // message.
  Gtk::Button& dialogButton(const std::string& label) {
    std::vector<Gtk::Button*> buttons;
    collect(*overlay_->currentRoute().content(), buttons);
    for (auto* button : buttons) {
      if (button->get_label() == label) return *button;
    }
    throw std::runtime_error("no dialog button " + label);
  }

  // Includes the captions of the buttons, since these are labels too, in depth-first order.
  std::vector<std::string> dialogTexts() {
    std::vector<Gtk::Label*> labels;
    collect(*overlay_->currentRoute().content(), labels);
    std::vector<std::string> texts;
    for (auto* label : labels) texts.push_back(label->get_text());
    return texts;
  }

  // Declared before the members that use the controllers, so it is destroyed after them.
  test::SettingsFixture s_;
  ManualScheduler scheduler_;
  std::unique_ptr<Gtk::Window> window_;
  RouteOverlay* overlay_ = nullptr;
  std::unique_ptr<AppActionDispatcher> dispatcher_;
  ResetAllSettingsButton* button_ = nullptr;
};

TEST_F(ResetAllSettingsButtonTest, InsensitiveWhileEverythingIsAtTheDefaults) {
  EXPECT_FALSE(button_->is_sensitive());
  EXPECT_EQ(button_->tooltip().message(), "Reset All Settings");
  s_.web.setPlayVideosInFullScreen(true);  // a group no page shows still counts
  EXPECT_TRUE(button_->is_sensitive());
  // Putting the value back by hand is enough: what counts is the current values, not whether
  // something was ever changed.
  s_.web.setPlayVideosInFullScreen(false);
  EXPECT_FALSE(button_->is_sensitive());
}

TEST_F(ResetAllSettingsButtonTest, TheTooltipCarriesTheActionsShortcut) {
  // The button already exists at this point, so its tooltip has to follow a later change of the
  // shortcuts.
  s_.shortcuts.setShortcuts(AppAction::resetAllSettings, {AppShortcut(LogicalKeys::f(5))});
  EXPECT_EQ(button_->tooltip().message(), "Reset All Settings (F5)");
}

TEST_F(ResetAllSettingsButtonTest, ResetAfterConfirmationResetsEverythingWithoutUndo) {
  s_.changeEverything();
  TransientMessage earlier;
  earlier.text = "An earlier message";
  // Nothing in this test advances scheduler_, so the eight seconds cannot run out, and the message
  // can only disappear because of the reset.
  earlier.duration = Millis(8000);
  overlay_->messages().showMessage(earlier);
  test::click(*button_);
  test::drain();
  // Stops the test when no dialog opened, as the lines below read the current route.
  ASSERT_EQ(overlay_->depth(), 1u);
  EXPECT_EQ(overlay_->currentRoute().options().name, kResetAllSettingsDialogName);
  EXPECT_EQ(dialogTexts(),
            (std::vector<std::string>{"Reset all settings?",
                                      "Every setting will go back to its default value. Dark Mode "
                                      "will follow your system's appearance again.",
                                      "Cancel", "Reset"}));
  // Opening the dialog alone must not have reset anything.
  EXPECT_FALSE(s_.resetter().isEverythingAtFactoryDefaults());
  button_->requestReset();  // a second request while asking opens nothing more
  test::drain();
  EXPECT_EQ(overlay_->depth(), 1u);

  test::click(dialogButton("Reset"));
  test::drain();
  EXPECT_EQ(overlay_->depth(), 0u);
  EXPECT_TRUE(s_.resetter().isEverythingAtFactoryDefaults());
  // The mode goes back to following the system, not to light, after changeEverything had made it
  // dark.
  EXPECT_EQ(s_.theme.mode(), ThemeMode::system);
  EXPECT_FALSE(overlay_->messages().isShowing());  // the earlier one went, no undo came
  EXPECT_FALSE(button_->is_sensitive());
}

TEST_F(ResetAllSettingsButtonTest, CancelOrDismissalChangesNothing) {
  s_.changeEverything();
  test::click(*button_);
  test::drain();
  test::click(dialogButton("Cancel"));
  test::drain();
  EXPECT_EQ(overlay_->depth(), 0u);
  // The general group still differs from its defaults because changeEverything switched dark mode
  // on.
  EXPECT_FALSE(s_.resetter().isAtFactoryDefaults(SettingsGroup::general));

  // Asking again after a cancel has to open a new dialog, so the block on a second request lasts
  // only as long as the first dialog.
  test::click(*button_);
  test::drain();
  ASSERT_EQ(overlay_->depth(), 1u);
  test::sendKey(*window_, GDK_KEY_Escape);
  test::drain();
  EXPECT_EQ(overlay_->depth(), 0u);
  // One value from each of two groups stands for the rest; both still hold what changeEverything
  // set.
  EXPECT_EQ(s_.theme.mode(), ThemeMode::dark);
  EXPECT_TRUE(s_.menu.showOpenLogsFolder());
}

TEST_F(ResetAllSettingsButtonTest, TheActionAsksToo) {
  // Giving the action a shortcut is itself a change the reset takes back.
  s_.shortcuts.setShortcuts(AppAction::resetAllSettings, {AppShortcut(LogicalKeys::f(5))});
  // A change in another group, so that the reset has more to undo than the shortcut itself.
  s_.menu.setShowOpenLogsFolder(true);
  // The key goes to the window and not to the button, so the request has to come through the
  // dispatcher.
  test::sendKey(*window_, GDK_KEY_F5);
  test::drain();
  ASSERT_EQ(overlay_->depth(), 1u);
  test::click(dialogButton("Reset"));
  test::drain();
  EXPECT_FALSE(s_.menu.showOpenLogsFolder());
  EXPECT_TRUE(s_.shortcuts.isAtFactoryDefaults());
}

}  // namespace
}  // namespace vv
