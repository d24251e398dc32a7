/*
 * Covers reading, changing, restoring and resetting the PDF navigation settings against a memory
 * store. The static read functions turn stored values into start values and fall back to defaults.
 * The controller then keeps the values, notifies listeners, writes to the store and passes tab and
 * layout on through two callbacks. The fixture records all three effects, so each test can tell
 * which of them a call had. Setters and restore differ on unchanged values: the tab and layout
 * setters still run their callbacks, restore does not.
 */
#include "app/controllers/settings/pdf_navigation_settings_controller.h"

#include <gtest/gtest.h>

#include "app/controllers/settings/recording_store.h"
#include "app/models/preference_keys.h"

namespace vv {
namespace {

using Tab = PdfNavigationTabId;
using Layout = PdfPageDistribution;

// Names are compared with their exact case, so "Search" reads as the default. A value of another
// type, such as a bool, is treated like a missing one.
TEST(PdfNavigationSettingsReads, OnlyExactNamesCount) {
  const std::pair<std::optional<PreferenceValue>, Tab> tabs[] = {
      {std::nullopt, Tab::tableOfContent},
      {PreferenceValue(std::string("search")), Tab::search},
      {PreferenceValue(std::string("thumbnails")), Tab::thumbnails},
      {PreferenceValue(std::string("Search")), Tab::tableOfContent},
      {PreferenceValue(std::string("outline")), Tab::tableOfContent},
      {PreferenceValue(true), Tab::tableOfContent},
  };
  for (const auto& [stored, tab] : tabs) {
    MemoryPreferencesStore store;
    // A nullopt row leaves the key unwritten, which tests the absent setting.
    if (stored) store.write(PreferenceKeys::pdfNavigationDefaultTab, stored);
    EXPECT_EQ(PdfNavigationSettingsController::readInitialDefaultTab(store), tab);
  }
  const std::pair<std::optional<PreferenceValue>, Layout> layouts[] = {
      {std::nullopt, Layout::verticalSingle},
      {PreferenceValue(std::string("verticalDouble")), Layout::verticalDouble},
      {PreferenceValue(std::string("horizontalSingle")), Layout::horizontalSingle},
      {PreferenceValue(std::string("HorizontalSingle")), Layout::verticalSingle},
  };
  for (const auto& [stored, layout] : layouts) {
    MemoryPreferencesStore store;
    if (stored) store.write(PreferenceKeys::pdfNavigationDefaultPageDistribution, stored);
    EXPECT_EQ(PdfNavigationSettingsController::readInitialDefaultPageDistribution(store), layout);
  }
  MemoryPreferencesStore store;
  // The overlay is visible when nothing is stored.
  EXPECT_TRUE(PdfNavigationSettingsController::readInitialPageNumberOverlayVisible(store));
  store.setBool(PreferenceKeys::pdfNavigationPageNumberOverlayVisible, false);
  EXPECT_FALSE(PdfNavigationSettingsController::readInitialPageNumberOverlayVisible(store));
}

// The store and both vectors are declared before the controller because it is built with the store
// and with callbacks that fill the vectors. Members are destroyed in reverse order, so the
// controller goes first.
class PdfNavigationSettingsControllerTest : public ::testing::Test {
 protected:
  PdfNavigationSettingsControllerTest() {
    // Registered in the constructor body, when all members exist, so the count starts at 0 with
    // the first call of a test.
    controller.addListener([this] { ++notifications; });
  }

  test::RecordingStore store;
  std::vector<Tab> appliedTabs;
  std::vector<Layout> appliedLayouts;
  PdfNavigationSettingsController controller{
      Tab::tableOfContent,
      Layout::verticalSingle,
      true,
      [this](Tab tab) { appliedTabs.push_back(tab); },
      [this](Layout layout) { appliedLayouts.push_back(layout); },
      store};
  int notifications = 0;
};

// Setting the current default again still reaches the callbacks, but neither notifies nor writes.
// A real change does all of it, hence two notifications for the two changed values.
TEST_F(PdfNavigationSettingsControllerTest, DefaultsAreAppliedToTheSessionEvenWhenUnchanged) {
  controller.setDefaultTab(Tab::tableOfContent);
  controller.setDefaultPageDistribution(Layout::verticalSingle);
  EXPECT_EQ(notifications, 0);
  EXPECT_TRUE(store.writtenKeys.empty());
  EXPECT_EQ(appliedTabs, std::vector<Tab>{Tab::tableOfContent});
  EXPECT_EQ(appliedLayouts, std::vector<Layout>{Layout::verticalSingle});

  controller.setDefaultTab(Tab::thumbnails);
  controller.setDefaultPageDistribution(Layout::horizontalSingle);
  EXPECT_EQ(controller.defaultTab(), Tab::thumbnails);
  EXPECT_EQ(controller.defaultPageDistribution(), Layout::horizontalSingle);
  EXPECT_EQ(notifications, 2);
  EXPECT_EQ(store.getString(PreferenceKeys::pdfNavigationDefaultTab), "thumbnails");
  EXPECT_EQ(store.getString(PreferenceKeys::pdfNavigationDefaultPageDistribution),
            "horizontalSingle");
  // Two entries: the unchanged call from the first half and the real change.
  EXPECT_EQ(appliedTabs, (std::vector<Tab>{Tab::tableOfContent, Tab::thumbnails}));
}

TEST_F(PdfNavigationSettingsControllerTest, TheOverlaySettingWritesOnlyChanges) {
  controller.setPageNumberOverlayVisible(true);
  EXPECT_TRUE(store.writtenKeys.empty());
  controller.setPageNumberOverlayVisible(false);
  EXPECT_FALSE(controller.pageNumberOverlayVisible());
  EXPECT_EQ(store.getBool(PreferenceKeys::pdfNavigationPageNumberOverlayVisible), false);
  EXPECT_EQ(notifications, 1);
}

// Restore skips values that are already current, callbacks included, and returns a future that is
// already complete.
TEST_F(PdfNavigationSettingsControllerTest, RestoreWithCurrentValuesDoesNothing) {
  auto done = controller.restore(Layout::verticalSingle, Tab::tableOfContent, true);
  EXPECT_TRUE(done.isDone() && !done.hasError());
  EXPECT_EQ(notifications, 0);
  EXPECT_TRUE(store.writtenKeys.empty());
  EXPECT_TRUE(appliedTabs.empty());
}

// The arguments are layout, tab, overlay, but the tab is written first. Each of the three changes
// sends its own notification.
TEST_F(PdfNavigationSettingsControllerTest, RestoreSetsTabThenLayoutThenOverlay) {
  auto done = controller.restore(Layout::verticalDouble, Tab::search, false);
  EXPECT_TRUE(done.isDone() && !done.hasError());
  EXPECT_EQ(store.writtenKeys,
            (std::vector<std::string>{PreferenceKeys::pdfNavigationDefaultTab,
                                      PreferenceKeys::pdfNavigationDefaultPageDistribution,
                                      PreferenceKeys::pdfNavigationPageNumberOverlayVisible}));
  EXPECT_EQ(notifications, 3);
  EXPECT_EQ(appliedTabs, std::vector<Tab>{Tab::search});
  EXPECT_EQ(appliedLayouts, std::vector<Layout>{Layout::verticalDouble});

  // Dropped so that the count below holds only the writes of the reset.
  store.writtenKeys.clear();
  controller.resetToFactoryDefaults();
  EXPECT_EQ(controller.defaultTab(), Tab::tableOfContent);
  EXPECT_EQ(controller.defaultPageDistribution(), Layout::verticalSingle);
  EXPECT_TRUE(controller.pageNumberOverlayVisible());
  // All three values had moved away from their defaults, so each is written again.
  EXPECT_EQ(store.writtenKeys.size(), 3u);
}

// With every write failing, the later settings are still changed and passed on. The error shows up
// only in the returned future, so the values in memory and in the store can differ afterwards.
TEST_F(PdfNavigationSettingsControllerTest, AFailedWriteDoesNotStopTheRestoreAndIsReported) {
  store.failWrites = true;
  auto done = controller.restore(Layout::horizontalSingle, Tab::thumbnails, false);
  ASSERT_TRUE(done.isDone());
  EXPECT_TRUE(done.hasError());
  EXPECT_EQ(controller.defaultTab(), Tab::thumbnails);
  EXPECT_EQ(controller.defaultPageDistribution(), Layout::horizontalSingle);
  EXPECT_FALSE(controller.pageNumberOverlayVisible());
  EXPECT_EQ(appliedTabs, std::vector<Tab>{Tab::thumbnails});
  EXPECT_EQ(appliedLayouts, std::vector<Layout>{Layout::horizontalSingle});
}

}  // namespace
}  // namespace vv
