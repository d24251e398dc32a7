/*
 * Checks how shortcut overrides survive in the preferences store and how conflicts between
 * shortcuts are announced. A table of stored values, damaged and sound, goes through the static
 * readInitialOverrides, which must return what it can use and leave the store untouched; a round
 * trip then reads back what a controller wrote. The remaining tests follow takeNewUpdateNotices,
 * which holds the current conflicts against a stored list of ids already seen, so a notice is
 * returned once for as long as its conflict lasts.
 */
#include <gtest/gtest.h>

#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/controllers/shortcuts/shortcut_test_support.h"
#include "app/models/preference_keys.h"

namespace vv {
namespace {

using namespace vv::test;
namespace k = LogicalKeys;
using A = AppAction;

// stored is the raw value under the shortcuts key; nullopt means nothing is written, so the key
// stays absent.
struct ReadCase {
  const char* what;
  std::optional<PreferenceValue> stored;
  ShortcutOverrides expected;
};

TEST(ReadInitialOverrides, ToleratesEveryKindOfDamage) {
  // Bad parts are skipped and the rest is kept: of general.back's three entries the string key and
  // the bare 7 go, while 98, which is b, stays. Too deep a nesting is different, as it also costs
  // the good general.home entry. In the last case nextPage's entries reduce to an empty list that
  // is kept, and so is Ctrl+T, the default of toggleDarkMode; dropping lists that equal the
  // defaults is left to the controller's constructor.
  const ReadCase cases[] = {
      {"absent", std::nullopt, {}},
      {"not a string", PreferenceValue(true), {}},
      {"not JSON", PreferenceValue(std::string("{general.quit")), {}},
      {"a JSON array", PreferenceValue(std::string(R"([{"key":113}])")), {}},
      {"an empty object", PreferenceValue(std::string("{}")), {}},
      {"good entries in stored order",
       PreferenceValue(
           std::string(R"({"general.home":[{"key":111,"alt":true}],)"
                       R"("general.toggleDarkMode":[{"key":116,"control":true,"shift":true}]})")),
       {{A::home, {alt('o')}}, {A::toggleDarkMode, {ctrlShift('t')}}}},
      {"unknown ids, non-array values and malformed shortcuts are skipped",
       PreferenceValue(std::string(R"({"general.nothing":[{"key":1}],"general.home":{"key":111},)"
                                   R"("general.back":[{"key":"x"},7,{"key":98,"control":true}]})")),
       {{A::back, {ctrl('b')}}}},
      {"nested deeper than any stored form: damaged as a whole",
       PreferenceValue(std::string(R"({"general.home":[{"key":111,"alt":true}],"x":)") +
                       std::string(8, '[') + std::string(8, ']') + "}"),
       {}},
      {"actions that are not customizable are dropped",
       PreferenceValue(std::string(R"({"pdfViewer.scroll":[{"key":115,"control":true}]})")),
       {}},
      {"sanitised, factory-equal and empty lists kept",
       PreferenceValue(
           std::string(R"({"pdfViewer.nextPage":[{"key":4294968071},{"key":4294968071}],)"
                       R"("general.toggleDarkMode":[{"key":116,"control":true}],)"
                       R"("general.settings":[]})")),
       {{A::nextPage, {}}, {A::toggleDarkMode, {ctrl('t')}}, {A::settings, {}}}},
  };
  for (const auto& c : cases) {
    MemoryPreferencesStore store;
    if (c.stored) store.write(PreferenceKeys::keyboardShortcuts, c.stored);
    // The set-up write above is counted too, so the count is taken here and must be the same after
    // reading.
    const int writes = store.writeCount;
    EXPECT_EQ(KeyboardShortcutsController::readInitialOverrides(store), c.expected) << c.what;
    EXPECT_EQ(store.writeCount, writes) << c.what;
  }
}

TEST(ReadInitialOverrides, ReadsBackWhatTheControllerStored) {
  MemoryPreferencesStore store;
  KeyboardShortcutsController controller({}, store);
  // The three overrides differ in form: modifiers on two keys, a function key with no modifier,
  // and an empty list that must come back as an override and not vanish.
  controller.setShortcuts(A::expandMenu, {alt('h'), altShift(k::arrowRight)});
  controller.setShortcuts(A::resetAllSettings, {AppShortcut(k::f(5))});
  controller.setShortcuts(A::settings, {});
  EXPECT_EQ(KeyboardShortcutsController::readInitialOverrides(store), controller.overrides());
}

class ShortcutUpdateNoticesTest : public ::testing::Test {
 protected:
  // Reduces notices to their ids, so whole lists can be compared in order.
  std::vector<std::string> ids(const std::vector<ShortcutUpdateNotice>& notices) {
    std::vector<std::string> result;
    for (const auto& notice : notices) result.push_back(notice.id());
    return result;
  }
  // An absent list reads as empty, meaning that no notice has been reported yet.
  std::vector<std::string> seen() const {
    return store.getStringList(PreferenceKeys::keyboardShortcutsNotified)
        .value_or(std::vector<std::string>{});
  }

  MemoryPreferencesStore store;
};

TEST_F(ShortcutUpdateNoticesTest, EachNoticeIsReportedOnceUntilItsConflictGoesAway) {
  // As if an upgrade made Ctrl+Q built in and gave Home the default Alt+H the user had elsewhere.
  KeyboardShortcutsController controller(
      {{A::toggleDarkMode, {ctrl('q')}}, {A::expandMenu, {alt('h')}}}, store);

  const auto first = controller.takeNewUpdateNotices();
  // An id joins the action that cannot use the shortcut, the action that holds it, and the
  // shortcut's JSON. toggleDarkMode comes first because Ctrl+Q belongs to quit, and Home because
  // Expand Menu's override holds its Alt+H.
  const std::vector<std::string> expectedIds{
      R"(general.toggleDarkMode|general.quit|{"key":113,"control":true})",
      R"(general.home|resources.expandMenu|{"key":104,"alt":true})"};
  EXPECT_EQ(ids(first), expectedIds);
  ASSERT_EQ(first.size(), 2u);
  // blocked is true where a built-in shortcut suppresses the override, and false where an override
  // takes another action's default.
  EXPECT_TRUE(first[0].blocked());
  EXPECT_EQ(first[0].action(), A::toggleDarkMode);
  EXPECT_EQ(first[0].otherAction(), A::quit);
  EXPECT_FALSE(first[1].blocked());
  EXPECT_EQ(first[1].shortcut(), alt('h'));
  EXPECT_EQ(seen(), expectedIds);

  const int writes = store.writeCount;
  EXPECT_TRUE(controller.takeNewUpdateNotices().empty());
  EXPECT_EQ(store.writeCount, writes);  // nothing changed, nothing written

  // The Home conflict is resolved and forgotten; when it returns it is reported again.
  controller.resetAction(A::expandMenu);
  EXPECT_TRUE(controller.takeNewUpdateNotices().empty());
  // The seen list is cut down to conflicts that still exist. If Home's id stayed in it, the
  // conflict would count as already reported when it returns.
  EXPECT_EQ(seen(), std::vector<std::string>{expectedIds[0]});
  controller.setShortcuts(A::expandMenu, {alt('h')});
  // Only Home's notice comes back, as the Ctrl+Q conflict never went away and its id is still in
  // the list.
  EXPECT_EQ(ids(controller.takeNewUpdateNotices()), std::vector<std::string>{expectedIds[1]});
}

TEST_F(ShortcutUpdateNoticesTest, AFailedWriteOfTheSeenListStillReturnsTheNotices) {
  KeyboardShortcutsController controller({{A::toggleDarkMode, {ctrl('q')}}}, store);
  // Set after construction, so only the write of the seen list is affected; its failure does not
  // reach the caller as an exception.
  store.failWrites = true;
  EXPECT_EQ(controller.takeNewUpdateNotices().size(), 1u);
}

TEST(ShortcutUpdateNotice, EqualityFollowsIdAndBlocked) {
  const ShortcutUpdateNotice a(ctrl('q'), A::quit, A::toggleDarkMode, true);
  EXPECT_EQ(a, ShortcutUpdateNotice(ctrl('q'), A::quit, A::toggleDarkMode, true));
  // The id holds both actions and the shortcut but not blocked, so equality has to compare blocked
  // as well.
  EXPECT_NE(a, ShortcutUpdateNotice(ctrl('q'), A::quit, A::toggleDarkMode, false));
  EXPECT_NE(a, ShortcutUpdateNotice(ctrlShift('q'), A::quit, A::toggleDarkMode, true));
  // Equal notices must hash alike to work as keys in unordered containers. Hashes of unequal ones
  // are not compared, since they may collide.
  EXPECT_EQ(std::hash<ShortcutUpdateNotice>()(a),
            std::hash<ShortcutUpdateNotice>()(
                ShortcutUpdateNotice(ctrl('q'), A::quit, A::toggleDarkMode, true)));
}

}  // namespace
}  // namespace vv
