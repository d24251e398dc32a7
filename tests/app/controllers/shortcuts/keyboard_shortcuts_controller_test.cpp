/*
 * Drives the keyboard shortcuts controller through setShortcuts, reset and restore calls, then
 * checks the effective lists, the dispatch order, the conflicts and the JSON left in an in-memory
 * preferences store. The fixture builds a controller over that store and counts listener calls, so
 * a test can tell a silent no-op from a change. What an action was given is kept as an override,
 * while shortcutsFor shows what is left once built-in shortcuts and other actions' claims are
 * counted. The last test reaches the controller through a scope object, and checks what happens
 * when there is none.
 */
#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"

#include <gtest/gtest.h>

#include "app/controllers/shortcuts/keyboard_shortcuts_scope.h"
#include "app/controllers/shortcuts/shortcut_test_support.h"
#include "app/models/preference_keys.h"

namespace vv {
namespace {

using namespace vv::test;
namespace k = LogicalKeys;
using A = AppAction;
using Shortcuts = std::vector<AppShortcut>;
using Actions = std::vector<AppAction>;

class KeyboardShortcutsControllerTest : public ::testing::Test {
 protected:
  // Each test starts at factory defaults. A test that needs starting overrides calls create again,
  // which replaces the controller but keeps the store.
  void SetUp() override { create({}); }

  void create(const ShortcutOverrides& initial) {
    controller = std::make_unique<KeyboardShortcutsController>(initial, store);
    // Set before the listener is attached, so the count covers only what happens after
    // construction.
    notifications = 0;
    controller->addListener([this] { ++notifications; });
  }
  // Gives the raw JSON string, or nullopt once the key is gone, which lets tests tell a removed
  // entry from an empty one.
  std::optional<std::string> stored() const {
    return store.getString(PreferenceKeys::keyboardShortcuts);
  }

  // Declared before the controller that is built over it, so it is destroyed after the controller.
  MemoryPreferencesStore store;
  std::unique_ptr<KeyboardShortcutsController> controller;
  int notifications = 0;
};

TEST_F(KeyboardShortcutsControllerTest, FactoryStateListsDefaultsThenBuiltInShortcuts) {
  EXPECT_TRUE(controller->isAtFactoryDefaults());
  EXPECT_EQ(controller->shortcutsFor(A::toggleDarkMode), Shortcuts{ctrl('t')});
  EXPECT_EQ(controller->shortcutsFor(A::quit), Shortcuts{});
  // Built-in shortcuts show up only in allShortcutsFor, behind the customizable ones: for nextPage
  // the default Ctrl+Down comes first, then the fixed Page Down and Space.
  EXPECT_EQ(controller->allShortcutsFor(A::quit), Shortcuts{ctrl('q')});
  EXPECT_EQ(controller->allShortcutsFor(A::nextPage),
            (Shortcuts{ctrl(k::arrowDown), plain(k::pageDown), plain(k::space)}));
}

TEST_F(KeyboardShortcutsControllerTest, ViewerShortcutsAreListedAndReservedButNotDispatched) {
  EXPECT_EQ(controller->actionsDispatchedBy(plain(k::pageDown)), Actions{});
  EXPECT_EQ(controller->actionsDispatchedBy(ctrl(k::arrowDown)),
            (Actions{A::nextPage, A::webNextPage}));
  // Page Down starts no action through dispatch, yet it is still reserved: giving it to
  // collapseMenu conflicts with both next-page actions.
  EXPECT_EQ(controller->conflictsFor(A::collapseMenu, plain(k::pageDown)),
            (Actions{A::nextPage, A::webNextPage}));
  // An action does not conflict with its own built-in, nor with webNextPage, because the PDF and
  // web viewer sections do not overlap.
  EXPECT_EQ(controller->conflictsFor(A::nextPage, plain(k::pageDown)), Actions{});
}

TEST_F(KeyboardShortcutsControllerTest, DispatchListsPutTheMostSpecificSectionFirst) {
  // Ctrl+F: about (rank 3) before the rank-2 sections, which keep catalogue order.
  EXPECT_EQ(controller->actionsDispatchedBy(ctrl('f')),
            (Actions{A::aboutLibrariesSearchField, A::pdfSearchField, A::webSearchField,
                     A::settingsSearchField}));
  // A combination a general and a PDF viewer action both use: the PDF viewer action first.
  controller->setShortcuts(A::toggleDarkMode, {ctrl('t'), alt('x')});
  // The later call does not strip Alt+X from the earlier override. Two customized actions may
  // share a shortcut, and the order of the dispatch list settles which comes first.
  controller->setShortcuts(A::pdfNavigation, {alt('n'), alt('x')});
  EXPECT_EQ(controller->actionsDispatchedBy(alt('x')),
            (Actions{A::pdfNavigation, A::toggleDarkMode}));
  EXPECT_EQ(controller->actionsDispatchedBy(alt('y')), Actions{});
}

TEST_F(KeyboardShortcutsControllerTest, ABuiltInShortcutGivenToAnotherActionIsStoredButSuppressed) {
  controller->setShortcuts(A::toggleDarkMode, {ctrl('q')});
  EXPECT_TRUE(controller->isCustomized(A::toggleDarkMode));
  // Ctrl+Q stays with quit, so toggleDarkMode has no working shortcut at all: the override also
  // replaced its default Ctrl+T.
  EXPECT_EQ(controller->shortcutsFor(A::toggleDarkMode), Shortcuts{});
  EXPECT_EQ(controller->suppressedShortcutsFor(A::toggleDarkMode), Shortcuts{ctrl('q')});
  EXPECT_EQ(controller->actionsDispatchedBy(ctrl('q')), Actions{A::quit});
  // The key is stored as its character code, 113 for q, and modifiers that are not pressed are
  // left out.
  EXPECT_EQ(stored(), R"({"general.toggleDarkMode":[{"key":113,"control":true}]})");
}

TEST_F(KeyboardShortcutsControllerTest, ADefaultTakenByAnotherActionWorksOnlyWhereSectionsOverlap) {
  // pdfViewer and webViewer do not overlap: the web viewer's Magnifying Glass keeps Alt+L.
  controller->setShortcuts(A::pdfNavigation, {alt('l')});
  EXPECT_EQ(controller->shortcutsFor(A::webMagnifyingGlass), Shortcuts{alt('l')});
  // Within the PDF viewer the sections are the same, so this Magnifying Glass loses its default to
  // pdfNavigation.
  EXPECT_EQ(controller->shortcutsFor(A::pdfMagnifyingGlass), Shortcuts{});
  // resources and general overlap: Home loses Alt+H to Expand Menu.
  EXPECT_EQ(controller->conflictsFor(A::expandMenu, alt('h')), Actions{A::home});
  controller->setShortcuts(A::expandMenu, {alt('h')});
  EXPECT_EQ(controller->shortcutsFor(A::home), Shortcuts{});
  // isCustomized follows an action's own override. Losing a default to another action does not
  // count, so nothing is stored for Home.
  EXPECT_FALSE(controller->isCustomized(A::home));
  // The same question gave Home before the change; now Home no longer holds Alt+H and there is
  // nothing left to conflict with.
  EXPECT_EQ(controller->conflictsFor(A::expandMenu, alt('h')), Actions{});
  EXPECT_EQ(controller->actionsDispatchedBy(alt('h')), Actions{A::expandMenu});
}

TEST_F(KeyboardShortcutsControllerTest, GivingBackFactoryDefaultsTakesThemBackRecursively) {
  // Sets up a chain of taken defaults: Collapse Menu holds Expand Menu's Alt+Shift+Right, Expand
  // Menu holds Home's Alt+H, and Settings holds Alt+H as well, next to Ctrl+K.
  controller->setShortcuts(A::collapseMenu, {altShift(k::arrowLeft), altShift(k::arrowRight)});
  controller->setShortcuts(A::expandMenu, {altShift(k::arrowRight), alt('h')});
  controller->setShortcuts(A::settings, {ctrl('k'), alt('h')});
  ASSERT_EQ(controller->shortcutsFor(A::home), Shortcuts{});
  notifications = 0;

  // Home gets Alt+H back: Expand Menu is left at its defaults, so its override goes and it takes
  // back Alt+Shift+→ from Collapse Menu, which is then at its defaults too. Settings keeps Ctrl+K.
  controller->setShortcuts(A::home, {alt('h')});
  EXPECT_EQ(controller->overrides(), (ShortcutOverrides{{A::settings, {ctrl('k')}}}));
  EXPECT_EQ(controller->shortcutsFor(A::home), Shortcuts{alt('h')});
  EXPECT_EQ(controller->shortcutsFor(A::collapseMenu), Shortcuts{altShift(k::arrowLeft)});
  // The whole cascade over several actions ends in one notification, not one for each override it
  // changes.
  EXPECT_EQ(notifications, 1);

  controller->resetAction(A::settings);
  EXPECT_TRUE(controller->isAtFactoryDefaults());
  // When the last override goes, the key is removed instead of being written as an empty object.
  EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(KeyboardShortcutsControllerTest, ListsAreSanitisedAndEmptyListsAreOverrides) {
  // The first occurrence keeps its place and repeats are dropped: k, k, j, k becomes k, j.
  controller->setShortcuts(A::settings, {ctrl('k'), ctrl('k'), ctrl('j'), ctrl('k')});
  EXPECT_EQ(controller->shortcutsFor(A::settings), (Shortcuts{ctrl('k'), ctrl('j')}));

  // An empty list means "no shortcut", which is not the same as having no override: the action
  // stays customized, is stored as [] and does not fall back to its default.
  controller->setShortcuts(A::settings, {});
  EXPECT_TRUE(controller->isCustomized(A::settings));
  EXPECT_EQ(controller->allShortcutsFor(A::settings), Shortcuts{});
  EXPECT_EQ(stored(), R"({"general.settings":[]})");
  // With no shortcut to name, the hint is the bare label without brackets.
  EXPECT_EQ(controller->hintFor(A::settings, "Settings"), "Settings");
}

TEST_F(KeyboardShortcutsControllerTest, ChangesThatChangeNothingNeitherNotifyNorWrite) {
  struct Case {
    const char* what;
    AppAction action;
    Shortcuts shortcuts;
  };
  // Lists are cleaned before they are compared with the current state. For nextPage the built-in
  // Page Down is dropped and Ctrl+Down, the default, remains; for back the second Ctrl+Left goes,
  // with the same result. scroll is refused whatever the list holds.
  const Case cases[] = {
      {"not customizable", A::scroll, {ctrl('s')}},
      {"the current defaults", A::toggleDarkMode, {ctrl('t')}},
      {"defaults plus an own built-in", A::nextPage, {ctrl(k::arrowDown), plain(k::pageDown)}},
      {"defaults with a duplicate", A::back, {ctrl(k::arrowLeft), ctrl(k::arrowLeft)}},
  };
  // The counters are not reset between cases, so a case that notifies or writes also fails the
  // ones after it; the label of the first failure is the one to look at.
  for (const auto& c : cases) {
    controller->setShortcuts(c.action, c.shortcuts);
    EXPECT_EQ(notifications, 0) << c.what;
    EXPECT_EQ(store.writeCount, 0) << c.what;
  }
  EXPECT_TRUE(controller->isAtFactoryDefaults());
}

TEST_F(KeyboardShortcutsControllerTest, OverridesKeepTheirPlaceWhenChanged) {
  controller->setShortcuts(A::toggleDarkMode, {ctrlShift('t')});
  controller->setShortcuts(A::home, {alt('o')});
  // The second change replaces the list in place, so toggleDarkMode stays ahead of home although
  // it was changed last. The JSON keeps that order, with 100 for d and 111 for o.
  controller->setShortcuts(A::toggleDarkMode, {ctrlShift('d')});
  EXPECT_EQ(controller->overrides().actions(), (Actions{A::toggleDarkMode, A::home}));
  EXPECT_EQ(stored(), R"({"general.toggleDarkMode":[{"key":100,"control":true,"shift":true}],)"
                      R"("general.home":[{"key":111,"alt":true}]})");
}

TEST_F(KeyboardShortcutsControllerTest, TheChangeAndItsNotificationComeBeforeTheWrite) {
  // A write count starts at 0, so -1 left here would show that the listener never ran.
  int writesSeenByListener = -1;
  // Runs inside setShortcuts, which is why it can see the new list while no write has been counted
  // yet.
  controller->addListener([&] {
    writesSeenByListener = store.writeCount;
    EXPECT_EQ(controller->shortcutsFor(A::toggleDarkMode), Shortcuts{ctrlShift('t')});
  });
  auto done = controller->setShortcuts(A::toggleDarkMode, {ctrlShift('t')});
  EXPECT_EQ(writesSeenByListener, 0);
  EXPECT_EQ(store.writeCount, 1);
  EXPECT_TRUE(done.isDone());
  EXPECT_FALSE(done.hasError());
}

TEST_F(KeyboardShortcutsControllerTest, AFailedWriteFailsTheOperationButKeepsTheChange) {
  // A failed write shows only in the returned future; the new list stays in effect and listeners
  // have already been told.
  store.failWrites = true;
  auto done = controller->setShortcuts(A::toggleDarkMode, {ctrlShift('t')});
  ASSERT_TRUE(done.isDone());
  EXPECT_TRUE(done.hasError());
  EXPECT_EQ(notifications, 1);
  EXPECT_EQ(controller->shortcutsFor(A::toggleDarkMode), Shortcuts{ctrlShift('t')});
  // failWrites is still set, so this write fails too, yet the overrides in memory are cleared.
  EXPECT_TRUE(controller->resetToFactoryDefaults().hasError());
  EXPECT_TRUE(controller->isAtFactoryDefaults());
}

TEST_F(KeyboardShortcutsControllerTest, ResetToFactoryDefaultsTouchesNothingWithoutOverrides) {
  auto done = controller->resetToFactoryDefaults();
  EXPECT_TRUE(done.isDone());
  EXPECT_EQ(notifications, 0);
  EXPECT_EQ(store.writeCount, 0);

  controller->setShortcuts(A::toggleDarkMode, {ctrlShift('t')});
  // Guards the check further down: without a stored value here, finding nullopt after the reset
  // would prove nothing.
  ASSERT_TRUE(stored());
  notifications = 0;
  controller->resetToFactoryDefaults();
  EXPECT_EQ(notifications, 1);
  EXPECT_EQ(stored(), std::nullopt);
  EXPECT_TRUE(controller->isAtFactoryDefaults());
}

TEST_F(KeyboardShortcutsControllerTest, RestoreOverridesReplacesEverythingItCanKeep) {
  // This override is missing from the snapshot, so it must disappear: a restore replaces the
  // overrides and does not merge into them.
  controller->setShortcuts(A::home, {alt('o')});
  // scroll is not customizable and back only repeats its default, so both are dropped. Ctrl+Q is
  // kept in toggleDarkMode's list even though quit suppresses it, and the empty list for settings
  // is a real override.
  const ShortcutOverrides snapshot{{A::toggleDarkMode, {ctrlShift('t'), ctrl('q')}},
                                   {A::scroll, {ctrl('s')}},
                                   {A::back, {ctrl(k::arrowLeft)}},
                                   {A::settings, {}}};
  notifications = 0;
  controller->restoreOverrides(snapshot);
  EXPECT_EQ(
      controller->overrides(),
      (ShortcutOverrides{{A::toggleDarkMode, {ctrlShift('t'), ctrl('q')}}, {A::settings, {}}}));
  EXPECT_EQ(notifications, 1);
  EXPECT_EQ(stored(), R"({"general.toggleDarkMode":[{"key":116,"control":true,"shift":true},)"
                      R"({"key":113,"control":true}],"general.settings":[]})");
}

TEST_F(KeyboardShortcutsControllerTest, TheConstructorKeepsOnlySanitisedRealOverrides) {
  // The constructor cleans its input as setShortcuts does: copyText is not kept, nextPage loses
  // its built-in Page Down and the repeated Ctrl+N, and back equals its default.
  create({{A::copyText, {ctrl('k')}},
          {A::nextPage, {plain(k::pageDown), ctrl('n'), ctrl('n')}},
          {A::back, {ctrl(k::arrowLeft)}}});
  EXPECT_EQ(controller->overrides(), (ShortcutOverrides{{A::nextPage, {ctrl('n')}}}));
}

TEST_F(KeyboardShortcutsControllerTest, HintsNameTheFirstShortcutInLinuxForm) {
  struct Case {
    AppAction action;
    const char* hint;
  };
  // quit shows that built-in shortcuts count for hints, nextPage that only the first of several is
  // named, and pdfSearchTab that an action without a shortcut gets its plain label.
  const Case cases[] = {{A::quit, "Quit Application (Ctrl+Q)"},
                        {A::nextPage, "Next Page (Ctrl+↓)"},
                        {A::zoomIn, "Zoom In (Ctrl+=)"},
                        {A::pdfSearchTab, "PDF Navigation ➜ Search"}};
  for (const auto& c : cases) EXPECT_EQ(controller->hintFor(c.action, c.action.label()), c.hint);
  controller->setShortcuts(A::home, {});
  EXPECT_EQ(controller->hintFor(A::home, "Home"), "Home");
}

TEST(KeyboardShortcutsScope, LookupsWithAndWithoutAScope) {
  MemoryPreferencesStore store;
  KeyboardShortcutsController controller({}, store);
  // The scope refers to the controller and does not copy it, as the address checks below prove, so
  // the controller is declared first and outlives it.
  const KeyboardShortcutsScope scope(controller);
  EXPECT_EQ(KeyboardShortcutsScope::maybeOf(&scope), &controller);
  EXPECT_EQ(&KeyboardShortcutsScope::of(&scope), &controller);
  EXPECT_EQ(KeyboardShortcutsScope::hintFor(&scope, A::quit, "Quit"), "Quit (Ctrl+Q)");

  // Without a scope, maybeOf answers null and hintFor falls back to the label, while of throws.
  EXPECT_EQ(KeyboardShortcutsScope::maybeOf(nullptr), nullptr);
  EXPECT_EQ(KeyboardShortcutsScope::hintFor(nullptr, A::quit, "Quit"), "Quit");
  try {
    KeyboardShortcutsScope::of(nullptr);
    // FAIL returns from the test, so the checks in the handler run only if of really threw.
    FAIL() << "of() without a scope must fail";
  } catch (const std::logic_error& error) {
    const std::string message = error.what();
    EXPECT_EQ(message.substr(0, message.find('\n')),
              "KeyboardShortcutsScope.of() called with a context that does not contain a "
              "KeyboardShortcutsScope.");
    // substr would take the whole message if it had no line break, so this makes sure that more
    // text follows the first line.
    EXPECT_NE(message.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace vv
