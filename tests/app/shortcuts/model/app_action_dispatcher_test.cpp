/*
 * Feeds synthetic key events to a dispatcher and checks two things: what handleKeyEvent() returns
 * and which callbacks ran. A test builds handler sets with recording(), attaches them to the
 * fixture's dispatcher and presses keys through handle(). The callbacks append to the shared list
 * ran, so its order shows who answered and its length shows that nothing ran twice. Handler sets
 * are locals of the test, so they are destroyed before the fixture's dispatcher and list.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/platform/preferences_store.h"
#include "app/platform/uncaught_errors.h"
#include "app/shortcuts/app_action_dispatcher_state.h"

namespace vv {
namespace {

namespace k = LogicalKeys;
using A = AppAction;

class TestRoute : public AppActionRoute {
 public:
  // Reads a plain field, so a test can cover or uncover the page without any navigation.
  bool isCurrent() const override { return current; }
  bool current = true;
};

KeyEvent press(LogicalKey key, KeyboardModifiers modifiers = {},
               KeyEventType type = KeyEventType::down) {
  return KeyEvent{type, key, modifiers};
}
KeyEvent ctrl(char c, KeyEventType type = KeyEventType::down) {
  return press(k::character(c), {.control = true}, type);
}

class AppActionDispatcherTest : public ::testing::Test {
 protected:
  // Handlers that record which of them ran, as "<name>:<action id>".
  AppActionHandlerMap recording(const std::string& name, std::initializer_list<AppAction> actions) {
    AppActionHandlerMap map;
    for (AppAction action : actions)
      map[action] = [this, name, action] { ran.push_back(name + ":" + action.id()); };
    return map;
  }
  bool handle(const KeyEvent& event, bool textFieldHasFocus = false) {
    return dispatcher.handleKeyEvent(event, textFieldHasFocus);
  }

  // The order of these members matters: the controller is built from the store and the dispatcher
  // from the controller, and destruction runs in reverse.
  MemoryPreferencesStore store;
  KeyboardShortcutsController controller{{}, store};
  AppActionDispatcherState dispatcher{controller};
  std::vector<std::string> ran;
};

TEST_F(AppActionDispatcherTest, TheMostRecentlyRegisteredHandlersWin) {
  AppActionHandlersState outer(recording("outer", {A::toggleDarkMode, A::settings}));
  AppActionHandlersState inner(recording("inner", {A::toggleDarkMode}));
  // Attach order sets the priority. Inner is attached last, so it takes Ctrl+T, which both sets
  // have.
  outer.attachTo(&dispatcher);
  inner.attachTo(&dispatcher);
  EXPECT_TRUE(handle(ctrl('t')));
  EXPECT_TRUE(handle(ctrl(',')));  // only the outer one has it
  EXPECT_EQ(ran,
            (std::vector<std::string>{"inner:general.toggleDarkMode", "outer:general.settings"}));
}

TEST_F(AppActionDispatcherTest, HandlersAnswerOnlyWhenEnabledCurrentAndVisible) {
  TestRoute page;
  AppActionHandlersState shell(recording("shell", {A::toggleDarkMode}));
  shell.setRoute(&page);
  shell.attachTo(&dispatcher);

  struct Case {
    const char* what;
    bool enabled, routeIsCurrent, visible, activeWhenHidden, answers;
  };
  // The last two rows differ just in routeIsCurrent: activeWhenHidden lifts the visibility
  // condition but not the one on the route.
  const Case cases[] = {
      {"active", true, true, true, false, true},
      {"disabled", false, true, true, false, false},
      {"covered by a dialog", true, false, true, false, false},
      {"hidden", true, true, false, false, false},
      {"hidden but active when hidden", true, true, false, true, true},
      {"covered, even when active when hidden", true, false, false, true, false},
  };
  for (const auto& c : cases) {
    // The same handler set serves all rows, so each row sets all four conditions and clears ran;
    // otherwise state would leak from the row before.
    shell.setEnabled(c.enabled);
    page.current = c.routeIsCurrent;
    shell.setVisible(c.visible);
    shell.setActiveWhenHidden(c.activeWhenHidden);
    ran.clear();
    EXPECT_EQ(handle(ctrl('t')), c.answers) << c.what;
    EXPECT_EQ(ran.size(), c.answers ? 1u : 0u) << c.what;
  }
}

TEST_F(AppActionDispatcherTest, ADialogOnTopAnswersForTheRoutesItCovers) {
  TestRoute page, dialog;
  AppActionHandlersState shell(recording("shell", {A::toggleDarkMode, A::settings}));
  shell.setRoute(&page);
  shell.attachTo(&dispatcher);
  AppActionHandlersState dialogHandlers(recording("dialog", {A::settings}));
  dialogHandlers.setRoute(&dialog);
  dialogHandlers.attachTo(&dispatcher);
  // With its route covered, the shell stops answering. Ctrl+T then finds no handler, as the dialog
  // has none for it, while Ctrl+, goes to the dialog's own.
  page.current = false;
  EXPECT_FALSE(handle(ctrl('t')));
  EXPECT_TRUE(handle(ctrl(',')));
  EXPECT_EQ(ran, std::vector<std::string>{"dialog:general.settings"});
}

TEST_F(AppActionDispatcherTest, TheMoreSpecificSectionRunsFirstWhenItHasAHandler) {
  // Alt+X belongs to Toggle Dark Mode (general) and PDF Navigation (PDF viewer).
  controller.setShortcuts(A::toggleDarkMode, {AppShortcut(k::character('x'), {.alt = true})});
  controller.setShortcuts(A::pdfNavigation, {AppShortcut(k::character('x'), {.alt = true})});
  AppActionHandlersState shell(recording("shell", {A::toggleDarkMode}));
  shell.attachTo(&dispatcher);
  // Nothing handles PDF Navigation yet, so the shared key falls through to the general action
  // instead of being lost.
  EXPECT_TRUE(handle(press(k::character('x'), {.alt = true})));
  {
    // Now both actions have a handler. Two presses leave two entries in ran, so the general action
    // does not run as well.
    AppActionHandlersState pdfPage(recording("pdf", {A::pdfNavigation}));
    pdfPage.attachTo(&dispatcher);
    EXPECT_TRUE(handle(press(k::character('x'), {.alt = true})));
  }
  EXPECT_EQ(ran, (std::vector<std::string>{"shell:general.toggleDarkMode",
                                           "pdf:pdfViewer.pdfNavigation"}));
}

TEST_F(AppActionDispatcherTest, AFocusedTextFieldKeepsTheKeysReservedForText) {
  // Ctrl+A given to an action outside the viewers, so that only the text field rule stops it.
  controller.setShortcuts(A::settingsSearchField,
                          {AppShortcut(k::character('a'), {.control = true})});
  AppActionHandlersState page(
      recording("page", {A::settingsSearchField, A::pdfSearchField, A::nextPage}));
  page.attachTo(&dispatcher);
  // The same Ctrl+A is refused here and runs below without focus, so the refusal comes from the
  // focus flag and not from a missing binding or handler.
  EXPECT_FALSE(handle(ctrl('a'), /*textFieldHasFocus=*/true));
  // Ctrl+F is not reserved for text, so the search action works even while typing.
  EXPECT_TRUE(handle(ctrl('f'), /*textFieldHasFocus=*/true));
  EXPECT_FALSE(handle(press(k::pageDown), /*textFieldHasFocus=*/true));
  EXPECT_FALSE(handle(press(k::pageDown)));  // the viewer's own key in any case
  EXPECT_TRUE(handle(ctrl('a')));
  EXPECT_EQ(ran,
            (std::vector<std::string>{"page:pdfViewer.searchField", "page:settings.searchField"}));
}

TEST_F(AppActionDispatcherTest, RepeatsRunOnlyRepeatableActionsAndKeyUpsNothing) {
  AppActionHandlersState page(recording("page", {A::zoomIn, A::toggleDarkMode}));
  page.attachTo(&dispatcher);
  EXPECT_TRUE(handle(ctrl('=')));
  EXPECT_TRUE(handle(ctrl('=', KeyEventType::repeat)));
  // A key up runs nothing and is reported as unhandled, even though its key down was handled.
  EXPECT_FALSE(handle(ctrl('=', KeyEventType::up)));
  EXPECT_TRUE(handle(ctrl('t')));
  // Toggle Dark Mode is not repeatable: the repeat counts as handled but adds no entry, so four
  // handled events leave three entries in ran.
  EXPECT_TRUE(handle(ctrl('t', KeyEventType::repeat)));  // swallowed
  EXPECT_EQ(ran, (std::vector<std::string>{"page:pdfViewer.zoomIn", "page:pdfViewer.zoomIn",
                                           "page:general.toggleDarkMode"}));
}

TEST_F(AppActionDispatcherTest, UnusedCombinationsAndActionsWithoutHandlersPassThrough) {
  AppActionHandlersState page(recording("page", {A::toggleDarkMode}));
  page.attachTo(&dispatcher);
  // Two ways to pass through: Ctrl+J matches no action, while Ctrl+, matches Settings, which has
  // no handler here.
  EXPECT_FALSE(handle(ctrl('j')));
  EXPECT_FALSE(handle(ctrl(',')));
  EXPECT_TRUE(ran.empty());
}

TEST_F(AppActionDispatcherTest, AFailingCallbackIsReportedAndTheEventStillHandled) {
  std::string reported;
  auto previous = setUncaughtErrorHandler([&](std::exception_ptr error) {
    try {
      // An exception_ptr gives no direct access to its exception; rethrowing it is how the message
      // is reached.
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      reported = e.what();
    }
    return true;
  });
  AppActionHandlersState page({{A::toggleDarkMode, [] { throw std::runtime_error("no theme"); }}});
  page.attachTo(&dispatcher);
  // The exception must stay inside the dispatcher. If it escaped handleKeyEvent(), the test would
  // fail here instead of seeing true.
  EXPECT_TRUE(handle(ctrl('t')));
  EXPECT_EQ(reported, "no theme");
  // The installed handler refers to the local string reported, so it has to be replaced before
  // this test returns.
  setUncaughtErrorHandler(previous);
}

TEST_F(AppActionDispatcherTest, RegistrationFollowsTheHandlersAcrossDispatchers) {
  AppActionDispatcherState other(controller);
  AppActionHandlersState first(recording("first", {A::toggleDarkMode}));
  AppActionHandlersState second(recording("second", {A::toggleDarkMode}));
  first.attachTo(&dispatcher);
  second.attachTo(&dispatcher);
  // Attaching to another dispatcher also leaves the current one. The move there and back puts
  // first behind second in the order, so first wins the key press below.
  first.attachTo(&other);
  first.attachTo(&dispatcher);  // appended again: now the most recent
  EXPECT_TRUE(other.registeredHandlers().empty());
  EXPECT_TRUE(handle(ctrl('t')));
  EXPECT_EQ(ran, std::vector<std::string>{"first:general.toggleDarkMode"});
  {
    AppActionHandlersState gone(recording("gone", {A::toggleDarkMode}));
    gone.attachTo(&dispatcher);
  }
  // Destroying gone removed its registration, which leaves first and second.
  EXPECT_EQ(dispatcher.registeredHandlers().size(), 2u);

  auto shortLived = std::make_unique<AppActionDispatcherState>(controller);
  second.attachTo(shortLived.get());
  // Here the dispatcher goes before its handlers. It must clear their pointer to it, or second
  // would later hold a dangling one.
  shortLived.reset();
  EXPECT_EQ(second.dispatcher(), nullptr);
}

}  // namespace
}  // namespace vv
