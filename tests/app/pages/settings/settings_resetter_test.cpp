// SettingsResetter over real controllers and a memory store: the defaults check of each group,
// group resets with their undo, and the reset of everything.

#include "app/pages/settings/settings_resetter.h"

#include <gtest/gtest.h>

#include "app/models/preference_keys.h"

#include "app/pages/settings/settings_fixture.h"

namespace vv {
namespace {

// Gives each test a fresh set of controllers with a resetter built over them. A change made
// through a controller of `s` is therefore what `resetter` sees, and no state passes from one test
// to the next.
class SettingsResetterTest : public testing::Test {
 protected:
  test::SettingsFixture s;
  // Built from `s`, so it has to stay declared after it: members are initialized in the order of
  // their declaration.
  SettingsResetter resetter = s.resetter();

  // Resets one group and hands back its undo. The future has to be done on return, since nothing
  // here pumps a scheduler; a reset that became asynchronous would fail the expectation first.
  SettingsResetter::UndoOperation reset(SettingsGroup group) {
    auto undo = resetter.reset(group);
    EXPECT_TRUE(undo.isDone());
    return undo.get();
  }
};

TEST_F(SettingsResetterTest, FreshControllersAreAtTheirDefaults) {
  for (SettingsGroup group : kSettingsGroups) EXPECT_TRUE(resetter.isAtFactoryDefaults(group));
  EXPECT_TRUE(resetter.isEverythingAtFactoryDefaults());
}

// Makes one change per case and asks for the state of each group, which catches both a change that
// goes unnoticed and one that is counted for the wrong group.
TEST_F(SettingsResetterTest, EachChangeLeavesOnlyItsGroupAwayFromTheDefaults) {
  struct Case {
    const char* what;
    std::function<void(test::SettingsFixture&)> change;
    SettingsGroup group;
  };
  // Light and dark mode both count as changes because the default is the system mode. A check
  // against only one of the two would let the other pass as a default.
  const Case cases[] = {
      {"light mode", [](auto& f) { f.theme.setDarkMode(false); }, SettingsGroup::general},
      {"dark mode", [](auto& f) { f.theme.setDarkMode(true); }, SettingsGroup::general},
      {"default tab", [](auto& f) { f.pdf.setDefaultTab(PdfNavigationTabId::search); },
       SettingsGroup::pdfNavigation},
      {"page distribution",
       [](auto& f) { f.pdf.setDefaultPageDistribution(PdfPageDistribution::verticalDouble); },
       SettingsGroup::pdfNavigation},
      {"overlay hidden", [](auto& f) { f.pdf.setPageNumberOverlayVisible(false); },
       SettingsGroup::pdfNavigation},
      {"full-screen videos", [](auto& f) { f.web.setPlayVideosInFullScreen(true); },
       SettingsGroup::webResources},
      {"logs folder entry", [](auto& f) { f.menu.setShowOpenLogsFolder(true); },
       SettingsGroup::resourcesMenu},
      {"a shortcut",
       [](auto& f) { f.shortcuts.setShortcuts(AppAction::home, f.customHomeShortcut()); },
       SettingsGroup::keyboard},
  };
  for (const auto& c : cases) {
    // A new fixture per case keeps the changes from adding up; with the shared `s`, the second
    // group changed would find the first still away from its defaults.
    test::SettingsFixture fixture;
    const SettingsResetter r = fixture.resetter();
    c.change(fixture);
    for (SettingsGroup group : kSettingsGroups) {
      // Equality with `group != c.group` covers both directions. For "default tab" it expects
      // false for pdfNavigation and true for the other groups.
      EXPECT_EQ(r.isAtFactoryDefaults(group), group != c.group) << c.what;
    }
    EXPECT_FALSE(r.isEverythingAtFactoryDefaults()) << c.what;
  }
}

TEST_F(SettingsResetterTest, PdfNavigationResetAndUndoRestoreAllThreeValues) {
  s.changePdfNavigation();
  const auto undo = reset(SettingsGroup::pdfNavigation);
  EXPECT_TRUE(resetter.isAtFactoryDefaults(SettingsGroup::pdfNavigation));
  // The reset writes the default value to the store under its key, so the setting reads back as an
  // explicit "tableOfContent".
  EXPECT_EQ(s.store.getString(PreferenceKeys::pdfNavigationDefaultTab), "tableOfContent");

  EXPECT_TRUE(undo().isDone());
  EXPECT_EQ(s.pdf.defaultTab(), PdfNavigationTabId::thumbnails);
  EXPECT_EQ(s.pdf.defaultPageDistribution(), PdfPageDistribution::horizontalSingle);
  EXPECT_FALSE(s.pdf.pageNumberOverlayVisible());
}

// An undo holds only while the group is as the reset left it. Here one later change, the tab,
// voids the undo as a whole: the other two values stay at their defaults instead of going back to
// what they were before the reset.
TEST_F(SettingsResetterTest, UndoDoesNothingAfterTheUserChangedTheGroupAgain) {
  s.changePdfNavigation();
  const auto undo = reset(SettingsGroup::pdfNavigation);
  s.pdf.setDefaultTab(PdfNavigationTabId::search);
  undo();
  EXPECT_EQ(s.pdf.defaultTab(), PdfNavigationTabId::search);
  EXPECT_EQ(s.pdf.defaultPageDistribution(), PdfPageDistribution::verticalSingle);
  EXPECT_TRUE(s.pdf.pageNumberOverlayVisible());
}

// Runs reset and undo for the groups other than pdfNavigation, whose three values have their own
// test above. Each `restored` looks for the value that changeEverything() had set.
TEST_F(SettingsResetterTest, EveryGroupUndoesItsOwnReset) {
  struct Case {
    SettingsGroup group;
    std::function<bool(test::SettingsFixture&)> restored;
  };
  const Case cases[] = {
      {SettingsGroup::general, [](auto& f) { return f.theme.mode() == ThemeMode::dark; }},
      {SettingsGroup::webResources, [](auto& f) { return f.web.playVideosInFullScreen(); }},
      {SettingsGroup::resourcesMenu, [](auto& f) { return f.menu.showOpenLogsFolder(); }},
      {SettingsGroup::keyboard,
       [](auto& f) {
         // The named local keeps the overrides alive while `list`, a pointer found in them, is
         // compared below.
         const ShortcutOverrides overrides = f.shortcuts.overrides();
         const auto* list = overrides.find(AppAction::home);
         return list != nullptr && *list == f.customHomeShortcut();
       }},
  };
  for (const auto& c : cases) {
    test::SettingsFixture fixture;
    const SettingsResetter r = fixture.resetter();
    fixture.changeEverything();
    const auto undo = r.reset(c.group).get();
    EXPECT_TRUE(r.isAtFactoryDefaults(c.group)) << settingsGroupTitle(c.group);
    // The value must be gone after the reset, or finding it after the undo would prove nothing.
    EXPECT_FALSE(c.restored(fixture));
    undo();
    EXPECT_TRUE(c.restored(fixture)) << settingsGroupTitle(c.group);
  }
}

// With no mode chosen, the store has no dark mode entry. The undo must bring back that absence and
// not write a true or false, which would pin the mode.
TEST_F(SettingsResetterTest, UndoingAResetOfTheSystemModeLeavesTheSystemMode) {
  const auto undo = reset(SettingsGroup::general);
  undo();
  EXPECT_EQ(s.theme.mode(), ThemeMode::system);
  EXPECT_FALSE(s.store.read(PreferenceKeys::darkMode).has_value());
}

TEST_F(SettingsResetterTest, ResetAllResetsEveryGroup) {
  s.changeEverything();
  const auto done = resetter.resetAll();
  ASSERT_TRUE(done.isDone());
  EXPECT_FALSE(done.hasError());
  EXPECT_TRUE(resetter.isEverythingAtFactoryDefaults());
  // The two entries differ after a reset: the dark mode key is gone, as the system mode has no
  // stored value, while the logs folder key holds an explicit false.
  EXPECT_FALSE(s.store.read(PreferenceKeys::darkMode).has_value());
  EXPECT_EQ(s.store.getBool(PreferenceKeys::resourcesMenuShowOpenLogsFolder), false);
}

TEST_F(SettingsResetterTest, ResetAllGoesOnAfterAFailedWriteAndReportsIt) {
  s.changeEverything();
  // Set after the changes, so these are made with a working store and the failures fall on the
  // writes of the reset.
  s.store.failWrites = true;
  const auto done = resetter.resetAll();
  ASSERT_TRUE(done.isDone());
  EXPECT_TRUE(done.hasError());
  EXPECT_TRUE(resetter.isEverythingAtFactoryDefaults());  // in memory, every group was reset
}

// Changes the menu group alone and then counts theme notifications. A count above zero would mean
// that resetAll() also reset a group that had nothing to reset.
TEST_F(SettingsResetterTest, ResetAllLeavesGroupsAtTheirDefaultsUntouched) {
  s.menu.setShowOpenLogsFolder(true);
  int themeNotifications = 0;
  s.theme.addListener([&] { ++themeNotifications; });
  resetter.resetAll();
  EXPECT_EQ(themeNotifications, 0);
  EXPECT_TRUE(resetter.isEverythingAtFactoryDefaults());
}

}  // namespace
}  // namespace vv
