// Key presses through the window's real event path reach the dispatcher before the focused
// widget: the innermost visible handlers win, a text field keeps its editing keys, key repeats
// follow the action's repeat flag, routes and hidden pages silence their handlers, and keys that
// no action uses pass through.

#include "app/shortcuts/gtk/app_action_dispatcher.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/stack.h>

#include <algorithm>

#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/platform/preferences_store.h"
#include "app/toolkit/app_action_handlers.h"
#include "app/toolkit/route_overlay.h"
#include "base/manual_scheduler.h"
#include "support/gtkmm_harness.h"

namespace vv {
namespace {

// Types keys on the X server into a window whose overlay holds a stack of two pages, and records
// which action handlers run. The controller ties key combinations to actions, the dispatcher picks
// a handler from the AppActionHandlers attached to widgets, and that handler appends a word to
// ran_. Within a test ran_ is not cleared, so later expectations repeat the words of earlier
// presses. Each press drains the main loop before it returns, so its effect can be checked at
// once.
constexpr auto kCtrl = GDK_CONTROL_MASK;

class AppActionDispatcherTest : public testing::Test {
 protected:
  // The controller starts without overrides, so the tests lean on the default shortcuts, such as
  // Ctrl+T for toggleDarkMode, unless they set their own. The dispatcher is given the overlay and
  // the controller, so both have to exist first.
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    controller_ = std::make_unique<KeyboardShortcutsController>(ShortcutOverrides{}, store_);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(600, 400);
    overlay_ = Gtk::make_managed<RouteOverlay>(scheduler_);
    dispatcher_ = std::make_unique<AppActionDispatcher>(*overlay_, *controller_);
    stack_ = Gtk::make_managed<Gtk::Stack>();
    shown_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    hidden_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    entry_ = Gtk::make_managed<Gtk::Entry>();
    shown_->pack_start(*entry_, Gtk::PACK_SHRINK);
    stack_->add(*shown_, "shown");
    stack_->add(*hidden_, "hidden");
    // Attached to the stack, the parent of both pages, so these handlers lie further out than ones
    // on shown_ or hidden_.
    outer_ = std::make_unique<AppActionHandlers>(*stack_);
    overlay_->setPage(*stack_);
    window_->add(*overlay_);
    test::showAndWait(*window_);
    // GTK lets a stack switch only to a child that is itself visible, so the page is chosen after
    // the window and its children are shown.
    stack_->set_visible_child("shown");
    test::drain();
  }
  // Handler objects go while the widgets they are attached to still exist; the window then takes
  // its managed widgets with it. The controller is left to the fixture's own destruction, so it
  // outlives the dispatcher. Resetting a handler set that a test never made does nothing.
  void TearDown() override {
    inner_.reset();
    outer_.reset();
    hiddenHandlers_.reset();
    window_.reset();
    dispatcher_.reset();
  }

  void press(guint keyval, GdkModifierType state = GdkModifierType(0)) {
    test::sendKey(*window_, keyval, state);
    test::drain();
  }

  ManualScheduler scheduler_;
  MemoryPreferencesStore store_;
  std::unique_ptr<KeyboardShortcutsController> controller_;
  std::unique_ptr<Gtk::Window> window_;
  RouteOverlay* overlay_ = nullptr;
  std::unique_ptr<AppActionDispatcher> dispatcher_;
  Gtk::Stack* stack_ = nullptr;
  Gtk::Box* shown_ = nullptr;
  Gtk::Box* hidden_ = nullptr;
  Gtk::Entry* entry_ = nullptr;
  std::unique_ptr<AppActionHandlers> outer_;
  std::unique_ptr<AppActionHandlers> inner_;
  std::unique_ptr<AppActionHandlers> hiddenHandlers_;
  std::vector<std::string> ran_;
};

TEST_F(AppActionDispatcherTest, TheInnermostHandlersWin) {
  outer_->setHandlers({{AppAction::toggleDarkMode, [this] { ran_.push_back("outer"); }}});
  // Both sets answer the same action, and shown_ lies inside the stack. A single "inner" in ran_
  // shows that the outer handler is not run as well.
  inner_ = std::make_unique<AppActionHandlers>(
      *shown_,
      AppActionHandlerMap{{AppAction::toggleDarkMode, [this] { ran_.push_back("inner"); }}});
  press(GDK_KEY_t, kCtrl);
  EXPECT_EQ(ran_, (std::vector<std::string>{"inner"}));

  // Destroying the inner set withdraws its handlers, so the same key now falls to the outer one.
  inner_.reset();
  press(GDK_KEY_t, kCtrl);
  EXPECT_EQ(ran_, (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(AppActionDispatcherTest, AFocusedTextFieldKeepsItsEditingKeys) {
  // Ctrl+Z given to an action: a text field still keeps it for undo.
  controller_->setShortcuts(AppAction::home,
                            {AppShortcut(LogicalKeys::character(U'z'), {.control = true})});
  outer_->setHandlers({{AppAction::home, [this] { ran_.push_back("home"); }},
                       {AppAction::settingsSearchField, [this] { ran_.push_back("search"); }},
                       {AppAction::nextPage, [this] { ran_.push_back("next page"); }}});
  entry_->set_text("some text");
  entry_->grab_focus();
  // Focusing an entry can select its text, so the cursor is placed after grab_focus to clear any
  // selection. The selection found later must then come from Ctrl+A.
  entry_->set_position(0);
  test::drain();

  press(GDK_KEY_z, kCtrl);
  // Ctrl+Down belongs to nextPage, which has a handler here, yet the focused entry keeps it.
  press(GDK_KEY_Down, kCtrl);
  press(GDK_KEY_a, kCtrl);
  EXPECT_TRUE(ran_.empty());
  int start = 0, end = 0;
  EXPECT_TRUE(entry_->get_selection_bounds(start, end)) << "Ctrl+A selected the entry's text";

  // Ctrl+F is not reserved for text, so its action runs even while the entry has the focus.
  press(GDK_KEY_f, kCtrl);
  EXPECT_EQ(ran_, (std::vector<std::string>{"search"}));
}

TEST_F(AppActionDispatcherTest, WithoutATextFieldEditingCombinationsReachTheHandlers) {
  controller_->setShortcuts(AppAction::home,
                            {AppShortcut(LogicalKeys::character(U'z'), {.control = true})});
  outer_->setHandlers({{AppAction::home, [this] { ran_.push_back("home"); }},
                       {AppAction::nextPage, [this] { ran_.push_back("next page"); }}});
  // Showing the window may have focused the entry, its only text field. Without a focused field,
  // the combinations withheld in the previous test reach their handlers.
  window_->unset_focus();
  press(GDK_KEY_z, kCtrl);
  press(GDK_KEY_Down, kCtrl);
  EXPECT_EQ(ran_, (std::vector<std::string>{"home", "next page"}));
}

TEST_F(AppActionDispatcherTest, RepeatsRunOnlyRepeatableActions) {
  outer_->setHandlers({{AppAction::toggleDarkMode, [this] { ran_.push_back("toggle"); }},
                       {AppAction::zoomIn, [this] { ran_.push_back("zoom"); }}});
  {
    // Both keys held long enough for the keyboard to repeat them several times.
    test::x::Held control({GDK_KEY_Control_L});
    test::x::holdKey(GDK_KEY_t, std::chrono::milliseconds(400));
    test::x::holdKey(GDK_KEY_equal, std::chrono::milliseconds(400));
  }
  test::drain();
  // Fatal when empty, because front() below is undefined on an empty vector.
  ASSERT_FALSE(ran_.empty());
  EXPECT_EQ(std::count(ran_.begin(), ran_.end(), "toggle"), 1);
  // How many repeats fit into the hold depends on the keyboard's delay and rate, so only a lower
  // bound is checked; the toggle must be exactly one however many repeats arrive.
  EXPECT_GE(std::count(ran_.begin(), ran_.end(), "zoom"), 4) << "the first press and its repeats";
  EXPECT_EQ(ran_.front(), "toggle");
}

TEST_F(AppActionDispatcherTest, HiddenHandlersAnswerOnlyWhenActiveWhileHidden) {
  // hidden_ is in the stack but is not its visible child, so these handlers are silent by default.
  hiddenHandlers_ = std::make_unique<AppActionHandlers>(
      *hidden_,
      AppActionHandlerMap{{AppAction::toggleDarkMode, [this] { ran_.push_back("hidden"); }}});
  press(GDK_KEY_t, kCtrl);
  EXPECT_TRUE(ran_.empty());

  hiddenHandlers_->setActiveWhenHidden(true);
  press(GDK_KEY_t, kCtrl);
  EXPECT_EQ(ran_, (std::vector<std::string>{"hidden"}));

  // The flag is switched off again before the page is shown, so the second "hidden" can come only
  // from the page being visible.
  hiddenHandlers_->setActiveWhenHidden(false);
  stack_->set_visible_child("hidden");
  test::drain();
  press(GDK_KEY_t, kCtrl);
  EXPECT_EQ(ran_, (std::vector<std::string>{"hidden", "hidden"}));
}

TEST_F(AppActionDispatcherTest, HandlersUnderADialogAreSilentWhileTheDialogsOwnAnswer) {
  outer_->setHandlers({{AppAction::toggleDarkMode, [this] { ran_.push_back("page"); }},
                       {AppAction::home, [this] { ran_.push_back("page home"); }}});
  auto* body = Gtk::make_managed<Gtk::Box>();
  body->set_size_request(100, 100);
  // A local object, so it goes at the end of the test, before TearDown destroys the window.
  AppActionHandlers dialogHandlers(
      *body, {{AppAction::toggleDarkMode, [this] { ran_.push_back("dialog"); }}});
  auto dialog = overlay_->push(*body, RouteOptions::dialog());
  test::drain();

  press(GDK_KEY_t, kCtrl);
  // Alt+H has a handler on the page but none in the dialog. It must stay unanswered instead of
  // falling through to the page beneath.
  press(GDK_KEY_h, GDK_MOD1_MASK);
  EXPECT_EQ(ran_, (std::vector<std::string>{"dialog"}));

  // Closing the route lets the page's handlers answer again, so the same Alt+H now adds "page
  // home".
  dialog->close();
  test::drain();
  press(GDK_KEY_h, GDK_MOD1_MASK);
  EXPECT_EQ(ran_, (std::vector<std::string>{"dialog", "page home"}));
}

TEST_F(AppActionDispatcherTest, KeysNoActionUsesPassThrough) {
  outer_->setHandlers({{AppAction::toggleDarkMode, [this] { ran_.push_back("toggle"); }}});
  entry_->set_text("");
  entry_->grab_focus();
  test::drain();
  press(GDK_KEY_x);
  // The same key as the dark mode shortcut but without Control: the modifiers are part of the
  // match, so the letter is typed into the entry.
  press(GDK_KEY_t);
  EXPECT_EQ(entry_->get_text(), "xt");
  EXPECT_TRUE(ran_.empty());
}

TEST_F(AppActionDispatcherTest, AFailingHandlerDoesNotEscapeTheKeyHandler) {
  outer_->setHandlers({{AppAction::toggleDarkMode, [] { throw std::runtime_error("boom"); }}});
  // The handler runs while press drains the main loop, so it throws inside this call. The
  // exception has to be stopped before it unwinds through GTK's C code.
  EXPECT_NO_THROW(press(GDK_KEY_t, kCtrl));
}

// Calls a static function and needs neither the fixture nor a display. The two shortcuts differ
// only in their letter: Ctrl+C is kept for text, Ctrl+F is left to actions.
TEST(AppActionDispatcherReservedTest, TellsTextCombinationsApart) {
  EXPECT_TRUE(AppActionDispatcher::isReservedForText(
      AppShortcut(LogicalKeys::character(U'c'), {.control = true})));
  EXPECT_FALSE(AppActionDispatcher::isReservedForText(
      AppShortcut(LogicalKeys::character(U'f'), {.control = true})));
}

}  // namespace
}  // namespace vv
