#pragma once
// The application root's configuration: everything the start-up sequence produced for it. The
// root owns none of it; the services live for the whole process.

#include "app/app_platform.h"
#include "app/controllers/pdf/pdf_navigation_tab_id.h"
#include "app/controllers/settings/theme_mode.h"
#include "app/controllers/shortcuts/shortcut_overrides.h"
#include "app/models/pdf_page_distribution.h"
#include "app/platform/preferences_store.h"

namespace vv {

class PdfDownloadService;
class UpdateCheckService;

struct MyAppConfiguration {
  PreferencesStore* preferencesStore = nullptr;
  AppPlatform platform;
  ThemeMode initialThemeMode = ThemeMode::system;
  PdfNavigationTabId initialDefaultTab = PdfNavigationTabId::tableOfContent;
  PdfPageDistribution initialDefaultPageDistribution = PdfPageDistribution::verticalSingle;
  bool initialPageNumberOverlayVisible = true;
  bool initialPlayVideosInFullScreen = false;
  bool initialShowOpenLogsFolder = false;
  ShortcutOverrides shortcutOverrides;
  PdfDownloadService* handbookDownloadService = nullptr;
  PdfDownloadService* userManualDownloadService = nullptr;
  UpdateCheckService* updateCheckService = nullptr;  // none means no update check takes place
};

}  // namespace vv
