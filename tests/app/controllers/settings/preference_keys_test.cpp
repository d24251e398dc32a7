/*
 * Pins each preference constant to the literal name under which its value is stored, and checks
 * that no two constants share a name.
 */
#include "app/models/preference_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vv {
namespace {

// The stored names, as other installations already have them on disk.
TEST(PreferenceKeys, NamesAreTheStoredOnesAndDistinct) {
  namespace K = PreferenceKeys;
  // Both sides are std::string, so the comparison below is by content and not by pointer. A new
  // constant is covered only once it has a row here.
  const std::pair<std::string, std::string> keys[] = {
      {K::darkMode, "settings.darkMode"},
      {K::pdfNavigationDefaultTab, "settings.pdfNavigation.defaultTab"},
      {K::pdfNavigationDefaultPageDistribution, "settings.pdfNavigation.defaultPageDistribution"},
      {K::pdfNavigationPageNumberOverlayVisible, "settings.pdfNavigation.pageNumberOverlayVisible"},
      {K::webResourcesPlayVideosInFullScreen, "settings.webResources.playVideosInFullScreen"},
      {K::resourcesMenuShowOpenLogsFolder, "settings.resourcesMenu.showOpenLogsFolder"},
      {K::keyboardShortcuts, "settings.keyboardShortcuts"},
      {K::keyboardShortcutsNotified, "settings.keyboardShortcuts.notified"},
      {K::windowStateX, "window_state_x"},
      {K::windowStateY, "window_state_y"},
      {K::windowStateWidth, "window_state_width"},
      {K::windowStateHeight, "window_state_height"},
      {K::windowStateIsMaximized, "window_state_is_maximized"},
      {K::updateCheckSkippedRelease, "update_check_service.skipped_release"},
      {K::handbookManifest, "pdf_download_service.the_orvalis_handbook_manifest"},
      {K::userManualManifest, "pdf_download_service.user_manual_manifest"},
  };
  std::set<std::string> distinct;
  for (const auto& [constant, name] : keys) {
    EXPECT_EQ(constant, name);
    // insert reports false in second for a name already in the set, and the message shows which
    // one. Two settings under one key would overwrite each other.
    EXPECT_TRUE(distinct.insert(constant).second) << constant;
  }
}

}  // namespace
}  // namespace vv
