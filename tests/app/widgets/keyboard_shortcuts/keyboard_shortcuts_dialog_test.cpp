// The shortcuts dialog, the recorder and the update notice on a real X server, used with real
// pointer and key input under a real action dispatcher, so that what the recorder captures and
// what a saved shortcut does afterwards are what a person would get.

#include "app/widgets/keyboard_shortcuts/keyboard_shortcuts_dialog.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/entry.h>
#include <gtkmm/window.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/controllers/shortcuts/shortcut_test_support.h"
#include "app/platform/glib_scheduler.h"
#include "app/platform/gtk/widget_scope.h"
#include "app/platform/preferences_store.h"
#include "app/shortcuts/gtk/app_action_dispatcher.h"
#include "app/toolkit/app_action_handlers.h"
#include "app/toolkit/route_overlay.h"
#include "app/widgets/keyboard_shortcuts/shortcut_recorder_dialog.h"
#include "app/widgets/keyboard_shortcuts/shortcut_update_notice_dialog.h"
#include "support/gtkmm_harness.h"
#include "support/x_input.h"

namespace vv {
namespace {

using namespace vv::test;
namespace k = LogicalKeys;
using A = AppAction;
using S = AppActionSection;
using Shortcuts = std::vector<AppShortcut>;

class KeyboardShortcutsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    Scheduler::setInstance(&scheduler_);
    KeyboardShortcutsDialogSessionState::instance().clear();
    create({});
  }
  void TearDown() override {
    handlers_.reset();
    window_.reset();
    dispatcher_.reset();
    controller_.reset();
    Scheduler::setInstance(nullptr);
  }

  // A window whose page runs Toggle Dark Mode and has a text field, under a dispatcher.
  void create(const ShortcutOverrides& overrides) {
    handlers_.reset();
    window_.reset();
    dispatcher_.reset();
    controller_ = std::make_unique<KeyboardShortcutsController>(overrides, store_);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(900, 720);
    overlay_ = Gtk::make_managed<RouteOverlay>(scheduler_);
    dispatcher_ = std::make_unique<AppActionDispatcher>(*overlay_, *controller_);
    page_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    pageEntry_ = Gtk::make_managed<Gtk::Entry>();
    page_->pack_start(*pageEntry_, false, false);
    handlers_ = std::make_unique<AppActionHandlers>(
        *page_, AppActionHandlerMap{{A::toggleDarkMode, [this] { ++darkModeToggles_; }}});
    overlay_->setPage(*page_);
    window_->add(*overlay_);
    showAndWait(*window_);
    x::focusWindow(*window_);
  }

  KeyboardShortcutsDialog& open(const std::set<S::Value>& expand = {}) {
    closed_ = false;
    showKeyboardShortcutsDialog(*page_, *controller_, expand).then([this](Unit) {
      closed_ = true;
    });
    settle();
    auto* dialog = dynamic_cast<KeyboardShortcutsDialog*>(overlay_->currentRoute().content());
    EXPECT_NE(dialog, nullptr);
    return *dialog;
  }
  ShortcutRecorderDialog* recorder() {
    return dynamic_cast<ShortcutRecorderDialog*>(overlay_->currentRoute().content());
  }
  void settle() {
    x::detail::settle();
    drain();
  }
  void press(unsigned keyval, std::initializer_list<unsigned> modifiers = {}) {
    x::key(keyval, modifiers);
    settle();
  }
  // The pointer comes from elsewhere, as a hand does, so the widget sees it enter.
  void click(Gtk::Widget& widget) {
    reveal(widget);
    x::moveTo(x::screenCorner());
    settle();
    x::click(widget);
    settle();
  }
  // Scrolls the dialog's list so that `widget`, when inside it, is on screen.
  void reveal(Gtk::Widget& widget) {
    auto* dialog = dynamic_cast<KeyboardShortcutsDialog*>(overlay_->currentRoute().content());
    if (dialog == nullptr || !isInside(widget, dialog->list())) return;
    // Coordinates in the scrolled content, not in the view.
    auto* viewport = dynamic_cast<Gtk::Bin*>(dialog->list().get_child());
    Gtk::Widget& content = *viewport->get_child();
    int x = 0, y = 0;
    widget.translate_coordinates(content, 0, 0, x, y);
    auto adjustment = dialog->list().get_vadjustment();
    const double view = adjustment->get_page_size();
    if (y < adjustment->get_value() || y + widget.get_allocated_height() > adjustment->get_value() + view) {
      adjustment->set_value(std::max(0.0, y - view / 3));
      settle();
    }
  }
  bool focusIsInside(Gtk::Widget& widget) {
    Gtk::Widget* focus = window_->get_focus();
    for (; focus != nullptr; focus = focus->get_parent()) {
      if (focus == &widget) return true;
    }
    return false;
  }
  bool hasClass(Gtk::Widget& widget, const char* name) {
    return widget.get_style_context()->has_class(name);
  }

  GlibScheduler scheduler_;
  MemoryPreferencesStore store_;
  std::unique_ptr<KeyboardShortcutsController> controller_;
  std::unique_ptr<Gtk::Window> window_;
  RouteOverlay* overlay_ = nullptr;
  std::unique_ptr<AppActionDispatcher> dispatcher_;
  Gtk::Box* page_ = nullptr;
  Gtk::Entry* pageEntry_ = nullptr;
  std::unique_ptr<AppActionHandlers> handlers_;
  int darkModeToggles_ = 0;
  bool closed_ = false;
};

TEST_F(KeyboardShortcutsDialogTest, RecorderTakesEveryKeyAndASavedShortcutWorksAtOnce) {
  KeyboardShortcutsDialog& dialog = open({S::general});
  ShortcutsActionRow* row = dialog.rowFor(A::toggleDarkMode);
  ASSERT_NE(row, nullptr);
  // Change Ctrl+T by pressing its chip.
  ASSERT_EQ(row->chips().size(), 1u);
  click(*row->chipButton(0));
  ShortcutRecorderDialog* rec = recorder();
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->candidateLabel().get_text(), "Waiting for keys…");
  EXPECT_FALSE(rec->saveButton().get_sensitive());

  // Quit's built-in combination is shown and refused; nothing quits or toggles meanwhile.
  press(GDK_KEY_q, {GDK_KEY_Control_L});
  EXPECT_EQ(rec->candidateLabel().get_text(), "Ctrl+Q");
  EXPECT_EQ(rec->message().get_text(), "Used by Quit Application, where it cannot be changed.");
  EXPECT_TRUE(hasClass(rec->message(), "error-text"));
  EXPECT_FALSE(rec->saveButton().get_sensitive());
  // The old shortcut reaches the recorder too, not the action.
  press(GDK_KEY_t, {GDK_KEY_Control_L});
  EXPECT_EQ(darkModeToggles_, 0);
  EXPECT_EQ(rec->candidateLabel().get_text(), "Ctrl+T");
  EXPECT_TRUE(rec->saveButton().get_sensitive());  // the replaced one may be saved again
  // A modifier alone changes nothing; Super and Alt combinations are captured.
  press(GDK_KEY_Shift_L);
  EXPECT_EQ(rec->candidateLabel().get_text(), "Ctrl+T");
  press(GDK_KEY_k, {GDK_KEY_Super_L});
  EXPECT_EQ(rec->candidateLabel().get_text(), "Super+K");
  press(GDK_KEY_d, {GDK_KEY_Alt_L});
  EXPECT_EQ(rec->candidateLabel().get_text(), "Alt+D");
  EXPECT_EQ(rec->saveButton().get_label(), "Save");
  EXPECT_FALSE(rec->message().get_visible());

  press(GDK_KEY_Return);
  EXPECT_EQ(recorder(), nullptr);
  EXPECT_EQ(controller_->shortcutsFor(A::toggleDarkMode), Shortcuts{alt('d')});
  // The row shows the new chip at once.
  row = dialog.rowFor(A::toggleDarkMode);
  ASSERT_EQ(row->chips().size(), 1u);
  EXPECT_EQ(row->chips()[0].shortcut, alt('d'));

  // Closed, the window runs the action for Alt+D and no longer for Ctrl+T.
  click(dialog.closeButton());
  EXPECT_TRUE(closed_);
  EXPECT_EQ(overlay_->depth(), 0u);
  press(GDK_KEY_t, {GDK_KEY_Control_L});
  EXPECT_EQ(darkModeToggles_, 0);
  press(GDK_KEY_d, {GDK_KEY_Alt_L});
  EXPECT_EQ(darkModeToggles_, 1);
}

TEST_F(KeyboardShortcutsDialogTest, RecorderRefusesCancelsAndReassigns) {
  KeyboardShortcutsDialog& dialog = open({S::general, S::resources});

  // Plain letters are refused; Escape cancels without a change.
  click(*dialog.rowFor(A::expandMenu)->addButton());
  ASSERT_NE(recorder(), nullptr);
  press(GDK_KEY_h);
  EXPECT_EQ(recorder()->message().get_text(), "Hold at least one of Ctrl or Alt with the key.");
  // A plain Enter with nothing to save becomes the candidate and is refused.
  press(GDK_KEY_Return);
  ASSERT_NE(recorder(), nullptr);
  EXPECT_EQ(recorder()->message().get_text(), "Tab, Enter and Escape cannot be used in shortcuts.");
  const ShortcutOverrides before = controller_->overrides();
  press(GDK_KEY_Escape);
  EXPECT_EQ(recorder(), nullptr);
  EXPECT_EQ(overlay_->depth(), 1u);  // the shortcuts dialog stays
  EXPECT_EQ(controller_->overrides(), before);

  // Home's Alt+H is offered for reassignment and moves on "Reassign".
  click(*dialog.rowFor(A::expandMenu)->addButton());
  ASSERT_NE(recorder(), nullptr);
  press(GDK_KEY_h, {GDK_KEY_Alt_L});
  EXPECT_EQ(recorder()->message().get_text(), "Used by Home: it will be removed from there.");
  EXPECT_FALSE(hasClass(recorder()->message(), "error-text"));
  EXPECT_EQ(recorder()->saveButton().get_label(), "Reassign");
  click(recorder()->saveButton());
  EXPECT_EQ(recorder(), nullptr);
  EXPECT_TRUE(controller_->shortcutsFor(A::home).empty());
  EXPECT_EQ(controller_->shortcutsFor(A::expandMenu).back(), alt('h'));
  EXPECT_NE(dialog.rowFor(A::home)->noneLabel(), nullptr);
  EXPECT_NE(dialog.rowFor(A::home)->restoreButton(), nullptr);
}

TEST_F(KeyboardShortcutsDialogTest, RowsShowChipsAndTheirButtonsAct) {
  KeyboardShortcutsDialog& dialog = open({S::general, S::pdfViewer});
  EXPECT_FALSE(dialog.resetAllButton().get_sensitive());

  // Rows the user cannot change show lock chips only.
  for (const AppAction action : {A::scroll, A::selectAllText, A::copyText}) {
    SCOPED_TRACE(action.id());
    ShortcutsActionRow* row = dialog.rowFor(action);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->addButton(), nullptr);
    EXPECT_EQ(row->restoreButton(), nullptr);
    for (const ShortcutChip& chip : row->chips()) EXPECT_EQ(chip.kind, ShortcutChip::Kind::locked);
  }

  // Removing Settings' only shortcut leaves "None" and a restore button that brings it back.
  click(*dialog.rowFor(A::settings)->chipDeleteButton(0));
  ShortcutsActionRow* settings = dialog.rowFor(A::settings);
  ASSERT_NE(settings->noneLabel(), nullptr);
  EXPECT_EQ(settings->noneLabel()->get_text(), "None");
  EXPECT_TRUE(dialog.resetAllButton().get_sensitive());
  ASSERT_NE(settings->restoreButton(), nullptr);
  click(*settings->restoreButton());
  EXPECT_EQ(controller_->shortcutsFor(A::settings), Shortcuts{ctrl(k::character(','))});
  EXPECT_EQ(dialog.rowFor(A::settings)->restoreButton(), nullptr);

  // Reset All asks first; "Reset" clears every change.
  controller_->setShortcuts(A::home, {alt('x')});
  settle();
  click(dialog.resetAllButton());
  ASSERT_EQ(overlay_->currentRoute().options().name, "reset-all-shortcuts");
  std::vector<Gtk::Button*> buttons;
  std::function<void(Gtk::Widget&)> collect = [&](Gtk::Widget& widget) {
    if (auto* button = dynamic_cast<Gtk::Button*>(&widget)) buttons.push_back(button);
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      for (Gtk::Widget* child : container->get_children()) collect(*child);
    }
  };
  collect(*overlay_->currentRoute().content());
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[1]->get_label(), "Reset");
  click(*buttons[1]);
  EXPECT_TRUE(controller_->isAtFactoryDefaults());
  EXPECT_FALSE(dialog.resetAllButton().get_sensitive());

  // Some sections are open: Expand All, then Collapse All.
  click(dialog.expandAllButton());
  for (const S section : S::values()) EXPECT_TRUE(dialog.headerFor(section)->expanded());
  click(dialog.expandAllButton());
  for (const S section : S::values()) EXPECT_FALSE(dialog.headerFor(section)->expanded());
}

TEST_F(KeyboardShortcutsDialogTest, NameSearchOpensMatchesAndTheRunRemembersExpansion) {
  KeyboardShortcutsDialog* dialog = &open();
  // The first time every section is closed; the search field has the focus.
  for (const S section : S::values()) {
    ASSERT_NE(dialog->headerFor(section), nullptr);
    EXPECT_FALSE(dialog->headerFor(section)->expanded());
  }
  EXPECT_TRUE(dialog->searchField().fieldHasFocus());
  click(dialog->headerFor(S::general)->toggle());
  EXPECT_TRUE(dialog->headerFor(S::general)->expanded());
  EXPECT_NE(dialog->rowFor(A::quit), nullptr);
  press(GDK_KEY_Escape, {});  // leaves the field
  press(GDK_KEY_Escape, {});  // closes the dialog
  ASSERT_TRUE(closed_);

  dialog = &open();
  EXPECT_TRUE(dialog->headerFor(S::general)->expanded());
  EXPECT_FALSE(dialog->headerFor(S::pdfViewer)->expanded());

  x::type("zoom");
  settle();
  EXPECT_EQ(dialog->searchField().counter().get_text(), "4");
  EXPECT_EQ(dialog->headerFor(S::general), nullptr);
  EXPECT_TRUE(dialog->headerFor(S::pdfViewer)->expanded());
  EXPECT_EQ(dialog->headerFor(S::pdfViewer)->count().get_text(), "(2)");
  click(dialog->headerFor(S::pdfViewer)->toggle());
  EXPECT_FALSE(dialog->headerFor(S::pdfViewer)->expanded());
  EXPECT_EQ(dialog->rowFor(A::zoomIn), nullptr);
  dialog->searchField().focusField();
  x::type(" i");
  settle();
  EXPECT_TRUE(dialog->headerFor(S::pdfViewer)->expanded());
  EXPECT_NE(dialog->rowFor(A::zoomIn), nullptr);
  EXPECT_EQ(dialog->rowFor(A::zoomOut), nullptr);

  x::type("xyz");
  settle();
  EXPECT_TRUE(dialog->emptyText().get_visible());
  EXPECT_EQ(dialog->emptyText().get_text(), "No shortcut name matches your search.");
  EXPECT_FALSE(dialog->expandAllButton().get_sensitive());
}

TEST_F(KeyboardShortcutsDialogTest, SearchByShortcutCapturesACombination) {
  KeyboardShortcutsDialog& dialog = open();
  click(dialog.shortcutModeButton());
  EXPECT_TRUE(dialog.searchByShortcut());
  EXPECT_TRUE(dialog.waitingForKeys());
  EXPECT_EQ(dialog.searchField().entry().get_placeholder_text(), "Waiting for keys…");
  EXPECT_TRUE(hasClass(dialog.shortcutModeButton(), "primary-container"));

  press(GDK_KEY_Shift_L);
  EXPECT_TRUE(dialog.waitingForKeys());
  // Ctrl+F would focus a search field elsewhere; here it is what is searched for.
  press(GDK_KEY_f, {GDK_KEY_Control_L});
  EXPECT_FALSE(dialog.waitingForKeys());
  ASSERT_TRUE(dialog.searchedShortcut().has_value());
  EXPECT_EQ(dialog.searchField().text(), "Ctrl+F");
  EXPECT_EQ(dialog.searchField().counter().get_text(), "4");
  for (const AppAction action : {A::pdfSearchField, A::webSearchField, A::settingsSearchField,
                                 A::aboutLibrariesSearchField}) {
    ShortcutsActionRow* row = dialog.rowFor(action);
    ASSERT_NE(row, nullptr) << action.id();
    EXPECT_TRUE(row->chips()[0].searched);
    EXPECT_TRUE(hasClass(*row->chipWidgets()[0], "matched"));
  }
  EXPECT_EQ(dialog.headerFor(S::general), nullptr);

  // The clear button waits again; a combination nobody uses says so.
  click(dialog.searchField().clearButton());
  EXPECT_TRUE(dialog.waitingForKeys());
  EXPECT_EQ(dialog.headerFor(S::general)->count().get_text(), "(25)");
  press(GDK_KEY_j, {GDK_KEY_Control_L, GDK_KEY_Shift_L});
  EXPECT_EQ(dialog.emptyText().get_text(), "Ctrl+Shift+J is not used by any action.");

  // A press outside the search row stops waiting but keeps the mode.
  click(dialog.searchField().clearButton());
  ASSERT_TRUE(dialog.waitingForKeys());
  click(dialog.list());
  EXPECT_FALSE(dialog.waitingForKeys());
  EXPECT_TRUE(dialog.searchByShortcut());
  // Tapping the field waits again; Escape then leaves the mode.
  click(dialog.searchField().entry());
  ASSERT_TRUE(runUntil([&] { return dialog.waitingForKeys(); }, std::chrono::seconds(2)));
  press(GDK_KEY_Escape);
  EXPECT_FALSE(dialog.searchByShortcut());
  EXPECT_EQ(overlay_->depth(), 1u);
  EXPECT_EQ(dialog.searchField().entry().get_placeholder_text(), "Search shortcut names");
}

TEST_F(KeyboardShortcutsDialogTest, KeyboardAloneSearchesRecordsAndGivesTheFocusBack) {
  pageEntry_->grab_focus();
  settle();
  KeyboardShortcutsDialog& dialog = open();
  x::type("dark");
  settle();
  ASSERT_NE(dialog.rowFor(A::toggleDarkMode), nullptr);
  // Tab through the controls to the row's Add button.
  for (int i = 0; i < 12 && window_->get_focus() != dialog.rowFor(A::toggleDarkMode)->addButton();
       ++i) {
    press(GDK_KEY_Tab);
  }
  ASSERT_EQ(window_->get_focus(), dialog.rowFor(A::toggleDarkMode)->addButton());
  press(GDK_KEY_space);
  ASSERT_NE(recorder(), nullptr);
  EXPECT_TRUE(focusIsInside(*recorder()));
  press(GDK_KEY_m, {GDK_KEY_Alt_L});
  press(GDK_KEY_KP_Enter);
  EXPECT_EQ(recorder(), nullptr);
  EXPECT_EQ(controller_->shortcutsFor(A::toggleDarkMode), (Shortcuts{ctrl('t'), alt('m')}));
  // The rebuilt row's Add button has the focus again.
  EXPECT_EQ(window_->get_focus(), dialog.rowFor(A::toggleDarkMode)->addButton());

  press(GDK_KEY_Escape);
  EXPECT_TRUE(closed_);
  EXPECT_EQ(window_->get_focus(), pageEntry_);
  press(GDK_KEY_m, {GDK_KEY_Alt_L});
  EXPECT_EQ(darkModeToggles_, 1);
}

TEST_F(KeyboardShortcutsDialogTest, RecorderFollowsTheKeyboardLayout) {
  if (std::system("command -v setxkbmap >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "setxkbmap is not installed";
  }
  const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  ASSERT_EQ(std::system(("setxkbmap -display " + display + " de").c_str()), 0);
  settle();
  KeyboardShortcutsDialog& dialog = open({S::general});
  click(*dialog.rowFor(A::toggleDarkMode)->addButton());
  ASSERT_NE(recorder(), nullptr);
  press(GDK_KEY_odiaeresis, {GDK_KEY_Alt_L});
  EXPECT_EQ(recorder()->candidateLabel().get_text(), "Alt+Ö");
  press(GDK_KEY_z, {GDK_KEY_Control_L});  // where a US keyboard has Y
  EXPECT_EQ(recorder()->candidateLabel().get_text(), "Ctrl+Z");
  EXPECT_EQ(recorder()->message().get_text(), "It will not work while a text field has the focus.");
  press(GDK_KEY_Escape);
  std::system(("setxkbmap -display " + display + " us").c_str());
  settle();
}

class ShortcutUpdateNoticeTest : public KeyboardShortcutsDialogTest {};

TEST_F(ShortcutUpdateNoticeTest, ShownOnceAndOpensTheDialogWithTheSectionsOfItsNotices) {
  // Alt+L is the default of both magnifying glasses, which the user gave to Toggle Dark Mode;
  // Ctrl+Q is built into Quit.
  create({{A::toggleDarkMode, {alt('l'), ctrl('q')}}});
  bool done = false;
  showNewShortcutUpdateNotices(*page_, controller_.get()).then([&](Unit) { done = true; });
  settle();
  auto* notice =
      dynamic_cast<ShortcutUpdateNoticeDialog*>(overlay_->currentRoute().content());
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->lines(),
            (std::vector<std::string>{
                "•  Ctrl+Q is now reserved for Quit Application, so it no longer runs Toggle Dark "
                "Mode.",
                "•  Magnifying Glass now uses Alt+L by default, but you gave it to Toggle Dark "
                "Mode, which keeps it.",
                "•  Magnifying Glass now uses Alt+L by default, but you gave it to Toggle Dark "
                "Mode, which keeps it."}));
  click(notice->shortcutsButton());
  EXPECT_TRUE(done);
  auto* dialog = dynamic_cast<KeyboardShortcutsDialog*>(overlay_->currentRoute().content());
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->headerFor(S::general)->expanded());
  EXPECT_TRUE(dialog->headerFor(S::pdfViewer)->expanded());
  EXPECT_TRUE(dialog->headerFor(S::webViewer)->expanded());
  EXPECT_FALSE(dialog->headerFor(S::resources)->expanded());
  ASSERT_NE(dialog->headerFor(S::general)->suppressedWarning(), nullptr);
  click(dialog->closeButton());

  // Seen notices are not shown again, even after "OK" without a change.
  done = false;
  showNewShortcutUpdateNotices(*page_, controller_.get()).then([&](Unit) { done = true; });
  settle();
  EXPECT_TRUE(done);
  EXPECT_EQ(overlay_->depth(), 0u);
}

TEST_F(ShortcutUpdateNoticeTest, OkClosesWithoutOpeningTheDialog) {
  create({{A::expandMenu, {alt('h')}}});
  bool done = false;
  showNewShortcutUpdateNotices(*page_, controller_.get()).then([&](Unit) { done = true; });
  settle();
  auto* notice =
      dynamic_cast<ShortcutUpdateNoticeDialog*>(overlay_->currentRoute().content());
  ASSERT_NE(notice, nullptr);
  click(notice->okButton());
  EXPECT_TRUE(done);
  EXPECT_EQ(overlay_->depth(), 0u);
  // Nothing new, and no controller: nothing shown.
  EXPECT_TRUE(showNewShortcutUpdateNotices(*page_, controller_.get()).isDone());
  EXPECT_TRUE(showNewShortcutUpdateNotices(*page_, nullptr).isDone());
  EXPECT_EQ(overlay_->depth(), 0u);
}

}  // namespace
}  // namespace vv
