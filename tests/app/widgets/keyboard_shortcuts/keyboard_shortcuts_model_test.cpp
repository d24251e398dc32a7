/*
 * Checks the rules behind a dialog that lists, searches, records and removes keyboard shortcuts,
 * by calling its functions directly with no window. A search yields rows of sections and actions,
 * and also a key that tells the expansion state when the search has changed. Chips and warnings
 * reflect what the controller holds when they are asked for, so the tests change it first and then
 * ask. Recording has two halves: a verdict on the candidate, then the change itself, which can
 * take the combination from another action.
 */
#include "app/widgets/keyboard_shortcuts/keyboard_shortcuts_model.h"

#include <gtest/gtest.h>

#include "app/controllers/shortcuts/shortcut_test_support.h"

namespace vv {
namespace {

using namespace vv::test;
namespace k = LogicalKeys;
using A = AppAction;
using S = AppActionSection;
using Actions = std::vector<AppAction>;
using Shortcuts = std::vector<AppShortcut>;

// The controller starts with no stored choices, so a test sees the default shortcuts until it
// changes them. The store must stay declared above the controller that is given it: members are
// built in this order and destroyed in reverse.
class KeyboardShortcutsModelTest : public ::testing::Test {
 protected:
  // Turns the dialog's rows into pairs that compare with ==, in their order, so an expectation
  // also fails when sections or actions change places.
  std::vector<std::pair<S::Value, Actions>> rows(const ShortcutsDialogSearch& search) {
    std::vector<std::pair<S::Value, Actions>> result;
    for (const auto& entry : shortcutsDialogRows(controller, search)) {
      result.emplace_back(entry.section, entry.actions);
    }
    return result;
  }

  MemoryPreferencesStore store;
  KeyboardShortcutsController controller{{}, store};
};

TEST_F(KeyboardShortcutsModelTest, NameSearchFoldsAccentsAndCaseAndDropsEmptySections) {
  // No search: every action, every section.
  EXPECT_EQ(shortcutsDialogMatchCount(shortcutsDialogRows(controller, {})),
            static_cast<int>(A::count));
  EXPECT_EQ(shortcutsDialogRows(controller, {}).size(), S::count);

  // The blanks at both ends, the capitals and the accent are ignored, so this searches for "zoom".
  // Sections without a match yield no row at all, rather than an empty one.
  EXPECT_EQ(rows({.text = "  ZOÓM  "}),
            (std::vector<std::pair<S::Value, Actions>>{
                {S::pdfViewer, {A::zoomIn, A::zoomOut}}, {S::webViewer, {A::webZoomIn, A::webZoomOut}}}));
  EXPECT_TRUE(rows({.text = "no such thing"}).empty());
  EXPECT_EQ(shortcutsDialogEmptyText({.text = "no such thing"}),
            "No shortcut name matches your search.");
}

TEST_F(KeyboardShortcutsModelTest, ShortcutSearchListsEveryActionWithTheCombination) {
  // Shortcut mode without a combination yet shows everything, whatever the text says.
  EXPECT_EQ(shortcutsDialogMatchCount(shortcutsDialogRows(controller, {.text = "x", .byShortcut = true})),
            static_cast<int>(A::count));

  // One combination can serve an action in each of several sections, so this search returns four
  // rows with one action each.
  EXPECT_EQ(rows({.byShortcut = true, .shortcut = ctrl('f')}),
            (std::vector<std::pair<S::Value, Actions>>{{S::pdfViewer, {A::pdfSearchField}},
                                                       {S::webViewer, {A::webSearchField}},
                                                       {S::settings, {A::settingsSearchField}},
                                                       {S::about, {A::aboutLibrariesSearchField}}}));
  // Built-in shortcuts count too.
  EXPECT_EQ(rows({.byShortcut = true, .shortcut = ctrl('q')}),
            (std::vector<std::pair<S::Value, Actions>>{{S::general, {A::quit}}}));

  const ShortcutsDialogSearch unused{.byShortcut = true, .shortcut = ctrlShift('j')};
  EXPECT_TRUE(rows(unused).empty());
  EXPECT_EQ(shortcutsDialogEmptyText(unused), "Ctrl+Shift+J is not used by any action.");
}

// The key is absent while nothing is filtered; otherwise it carries the mode and the trimmed
// value. In shortcut mode the text plays no part: "zoom" has no key there until a combination is
// set.
TEST_F(KeyboardShortcutsModelTest, SearchKeyNamesWhatIsSearched) {
  struct Case {
    ShortcutsDialogSearch search;
    std::optional<std::string> key;
  };
  const Case cases[] = {
      {{}, std::nullopt},
      {{.text = "   "}, std::nullopt},
      {{.text = " zoom "}, "name:zoom"},
      {{.text = "zoom", .byShortcut = true}, std::nullopt},
      {{.text = "Ctrl+F", .byShortcut = true, .shortcut = ctrl('f')}, "shortcut:Ctrl+F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search.text);
    EXPECT_EQ(c.search.key(), c.key);
  }
}

TEST_F(KeyboardShortcutsModelTest, ExpansionIsRunWideWithoutSearchAndPerSearchWithOne) {
  // Declared outside both dialogs because it carries the choice from one to the next; the inner
  // block ends the first before the second is made.
  KeyboardShortcutsDialogSessionState session;
  {
    ShortcutsDialogExpansion dialog(session);
    dialog.syncSearchKey(std::nullopt);
    EXPECT_FALSE(dialog.isExpanded(S::general));
    dialog.setExpanded(S::general, true);
  }
  // A new dialog remembers General.
  ShortcutsDialogExpansion dialog(session);
  dialog.syncSearchKey(std::nullopt);
  EXPECT_TRUE(dialog.isExpanded(S::general));
  EXPECT_FALSE(dialog.isExpanded(S::about));

  // Typing opens everything; a section collapsed during the search opens again with the next key.
  dialog.syncSearchKey("name:z");
  EXPECT_TRUE(dialog.isExpanded(S::about));
  dialog.setExpanded(S::pdfViewer, false);
  // The same key again is not a new search. If it reopened the sections, one collapsed by hand
  // would spring open without the search having changed.
  dialog.syncSearchKey("name:z");
  EXPECT_FALSE(dialog.isExpanded(S::pdfViewer));
  dialog.syncSearchKey("name:zo");
  EXPECT_TRUE(dialog.isExpanded(S::pdfViewer));

  // Collapsing during a search leaves the run-wide choice alone.
  dialog.setExpanded(S::general, false);
  // Without a key the session's set applies again. General was collapsed only for the search
  // "name:zo", so it is open here.
  dialog.syncSearchKey(std::nullopt);
  EXPECT_TRUE(dialog.isExpanded(S::general));
  EXPECT_EQ(session.expandedSections(), std::set<S::Value>{S::general});
  session.expand({S::general, S::pdfViewer});
  EXPECT_EQ(session.expandedSections(), (std::set<S::Value>{S::general, S::pdfViewer}));
}

// The chip's kind says whether the shortcut works, is suppressed by a built-in one or is itself
// locked; conflicting and searched are separate flags. The steps share one controller and depend
// on their order: the section warnings need the suppressed Ctrl+Q, which is removed only
// afterwards.
TEST_F(KeyboardShortcutsModelTest, ChipsShowWorkingSuppressedAndBuiltInShortcutsWithTheirTooltips) {
  // Alt+H on Expand Menu is also Home's default; Ctrl+Q is Quit's built-in shortcut.
  // As stored before an upgrade: Ctrl+Q is kept, but only as suppressed.
  KeyboardShortcutsController upgraded({{A::toggleDarkMode, {ctrl('t'), ctrl('q')}}}, store);
  // Two actions the user gave the same combination both keep it, in conflict.
  upgraded.setShortcuts(A::home, {alt('x')});
  // Setting shortcuts directly leaves other actions alone, so Home keeps Alt+X too. Going through
  // recordShortcut would take it from Home and leave no conflict to show.
  upgraded.setShortcuts(A::back, {alt('x')});

  const auto home = shortcutChipsFor(upgraded, A::home, alt('x'));
  ASSERT_EQ(home.size(), 1u);
  EXPECT_EQ(home[0].kind, ShortcutChip::Kind::working);
  EXPECT_TRUE(home[0].conflicting);
  EXPECT_TRUE(home[0].searched);
  EXPECT_EQ(home[0].tooltip, "Also used by Back");

  const auto dark = shortcutChipsFor(upgraded, A::toggleDarkMode, std::nullopt);
  ASSERT_EQ(dark.size(), 2u);
  EXPECT_EQ(dark[0].tooltip, "Change Shortcut");
  EXPECT_FALSE(dark[0].searched);
  EXPECT_EQ(dark[1].kind, ShortcutChip::Kind::suppressed);
  EXPECT_EQ(dark[1].shortcut, ctrl('q'));
  EXPECT_EQ(dark[1].tooltip, "Now reserved for Quit Application; it no longer works here.");

  const auto quit = shortcutChipsFor(upgraded, A::quit, std::nullopt);
  ASSERT_EQ(quit.size(), 1u);
  EXPECT_EQ(quit[0].kind, ShortcutChip::Kind::locked);
  EXPECT_EQ(quit[0].tooltip, "Built in; it cannot be changed.");
  for (const AppAction action : {A::scroll, A::selectAllText, A::copyText, A::webScroll}) {
    SCOPED_TRACE(action.id());
    const auto chips = shortcutChipsFor(upgraded, action, std::nullopt);
    // Without this stop, an empty list would pass the loop unchecked and chips[0] would read past
    // its end.
    ASSERT_FALSE(chips.empty());
    for (const ShortcutChip& chip : chips) {
      EXPECT_EQ(chip.kind, ShortcutChip::Kind::locked);
    }
    EXPECT_EQ(chips[0].tooltip,
              "Handled by the PDF viewer while it has the focus; it cannot be changed.");
  }

  // The flags cover the whole list of actions passed in: one action in conflict and one with a
  // suppressed shortcut are enough to set both for the section.
  const auto general = shortcutsSectionWarnings(
      upgraded, shortcutsDialogRows(upgraded, {}).front().actions);
  EXPECT_TRUE(general.conflicts);
  EXPECT_TRUE(general.suppressed);
  const auto about = shortcutsSectionWarnings(upgraded, {A::aboutLibrariesSearchField});
  EXPECT_FALSE(about.conflicts);
  EXPECT_FALSE(about.suppressed);

  // Removing the suppressed chip stores the working shortcuts only.
  removeShortcut(upgraded, A::toggleDarkMode, ctrl('q'));
  EXPECT_TRUE(upgraded.suppressedShortcutsFor(A::toggleDarkMode).empty());
  // What remains is Ctrl+T, the default, so the action no longer counts as customized although it
  // was loaded from stored choices.
  EXPECT_FALSE(upgraded.isCustomized(A::toggleDarkMode));
  // Removing the only shortcut of Settings leaves none, and resetting brings it back.
  removeShortcut(upgraded, A::settings, upgraded.shortcutsFor(A::settings).at(0));
  // An empty list counts as a choice and is not refilled from the defaults; resetAction brings
  // Ctrl+comma back.
  EXPECT_TRUE(shortcutChipsFor(upgraded, A::settings, std::nullopt).empty());
  upgraded.resetAction(A::settings);
  EXPECT_EQ(upgraded.shortcutsFor(A::settings), Shortcuts{ctrl(k::character(','))});
}

// A message does not by itself prevent saving: it blocks when marked as an error and is otherwise
// a warning. The label becomes "Reassign" when the combination belongs to another action, even for
// Quit's Ctrl+Q, which cannot be taken.
TEST_F(KeyboardShortcutsModelTest, RecorderJudgesEachCandidate) {
  struct Case {
    const char* name;
    AppAction action;
    std::optional<AppShortcut> candidate;
    // The shortcut being edited, if any. It is exempt from the duplicate check: Ctrl+T is refused
    // as an addition to Toggle Dark Mode but accepted in place of Ctrl+T itself.
    std::optional<AppShortcut> replaced;
    bool canSave;
    std::optional<std::string> message;
    bool error;
    std::string saveLabel;
  };
  // Forbidden keys come before the modifier rule: plain Enter gets the message about Tab, Enter
  // and Escape, not the one about holding a key. Shift alone does not make a letter acceptable,
  // while meta does; F5 needs no modifier but draws a warning.
  const Case cases[] = {
      {"nothing yet", A::toggleDarkMode, std::nullopt, std::nullopt, false, std::nullopt, false,
       "Save"},
      {"built into another", A::toggleDarkMode, ctrl('q'), std::nullopt, false,
       "Used by Quit Application, where it cannot be changed.", true, "Reassign"},
      {"taken from another", A::expandMenu, alt('h'), std::nullopt, true,
       "Used by Home: it will be removed from there.", false, "Reassign"},
      {"already there", A::toggleDarkMode, ctrl('t'), std::nullopt, false,
       "Toggle Dark Mode already has this shortcut.", true, "Save"},
      {"the replaced one again", A::toggleDarkMode, ctrl('t'), ctrl('t'), true, std::nullopt,
       false, "Save"},
      {"plain letter", A::toggleDarkMode, plain(k::character('h')), std::nullopt, false,
       "Hold at least one of Ctrl or Alt with the key.", true, "Save"},
      {"shifted letter", A::toggleDarkMode, AppShortcut(k::character('h'), {.shift = true}),
       std::nullopt, false, "Hold at least one of Ctrl or Alt with the key.", true, "Save"},
      {"function key alone", A::toggleDarkMode, plain(k::f(5)), std::nullopt, true,
       "It will not work while a text field has the focus.", false, "Save"},
      {"super combination", A::toggleDarkMode, AppShortcut(k::character('k'), {.meta = true}),
       std::nullopt, true, std::nullopt, false, "Save"},
      {"escape with ctrl", A::toggleDarkMode, ctrl(k::escape), std::nullopt, false,
       "Tab, Enter and Escape cannot be used in shortcuts.", true, "Save"},
      {"plain enter", A::toggleDarkMode, plain(k::enter), std::nullopt, false,
       "Tab, Enter and Escape cannot be used in shortcuts.", true, "Save"},
      {"numpad enter", A::toggleDarkMode, ctrl(k::numpadEnter), std::nullopt, false,
       "Tab, Enter and Escape cannot be used in shortcuts.", true, "Save"},
      {"tab", A::toggleDarkMode, AppShortcut(k::tab, {.alt = true}), std::nullopt, false,
       "Tab, Enter and Escape cannot be used in shortcuts.", true, "Save"},
      {"reserved for text", A::toggleDarkMode, AppShortcut(k::character('x'),
       {.control = true, .alt = true}), std::nullopt, true,
       "It will not work while a text field has the focus.", false, "Save"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One controller serves the whole table and the rows assume the default shortcuts, so judging
    // must not change it.
    const ShortcutRecorderVerdict verdict =
        judgeShortcutCandidate(controller, c.action, c.candidate, c.replaced);
    EXPECT_EQ(verdict.canSave, c.canSave);
    EXPECT_EQ(verdict.message, c.message);
    EXPECT_EQ(verdict.messageIsError, c.error);
    EXPECT_EQ(verdict.saveLabel, c.saveLabel);
  }
}

TEST_F(KeyboardShortcutsModelTest, RecordingTakesTheCombinationFromOthersAndReplacesInPlace) {
  // Alt+H moves from Home to Expand Menu, appended after its default.
  const Shortcuts expandDefaults = controller.shortcutsFor(A::expandMenu);
  auto done = recordShortcut(controller, A::expandMenu, alt('h'), std::nullopt);
  EXPECT_TRUE(done.isDone());
  EXPECT_TRUE(controller.shortcutsFor(A::home).empty());
  Shortcuts expected = expandDefaults;
  expected.push_back(alt('h'));
  EXPECT_EQ(controller.shortcutsFor(A::expandMenu), expected);

  // Replacing keeps the position.
  controller.setShortcuts(A::toggleDarkMode, {ctrl('t'), alt('d')});
  recordShortcut(controller, A::toggleDarkMode, alt('m'), ctrl('t'));
  // Alt+M takes the first place, where Ctrl+T was; appending would have given Alt+D, Alt+M.
  EXPECT_EQ(controller.shortcutsFor(A::toggleDarkMode), (Shortcuts{alt('m'), alt('d')}));
  // Replacing a shortcut that is gone meanwhile appends.
  recordShortcut(controller, A::toggleDarkMode, alt('n'), ctrl('t'));
  EXPECT_EQ(controller.shortcutsFor(A::toggleDarkMode), (Shortcuts{alt('m'), alt('d'), alt('n')}));
}

TEST_F(KeyboardShortcutsModelTest, NoticesReadAsSentencesAndNameTheirSections) {
  // In both notices the first action is the one that has the combination and the second goes
  // without it. The flag picks the wording: true for a shortcut that became built in, false for a
  // default that yields to the user's choice.
  const ShortcutUpdateNotice blocked(ctrl('q'), A::quit, A::toggleDarkMode, true);
  const ShortcutUpdateNotice kept(alt('h'), A::expandMenu, A::home, false);
  EXPECT_EQ(describeShortcutUpdateNotice(blocked),
            "Ctrl+Q is now reserved for Quit Application, so it no longer runs Toggle Dark Mode.");
  EXPECT_EQ(describeShortcutUpdateNotice(kept),
            "Home now uses Alt+H by default, but you gave it to Expand Menu, which keeps it.");
  EXPECT_EQ(sectionsOfNotices({blocked, kept}), (std::set<S::Value>{S::general, S::resources}));
}

}  // namespace
}  // namespace vv
