#pragma once
// The application root's configuration: everything the start-up sequence produced for it. The
// root owns none of it; the services live for the whole process.

#include "app/app_platform.h"
#include "app/platform/preferences_store.h"

namespace vv {

struct MyAppConfiguration {
  PreferencesStore* preferencesStore = nullptr;
  AppPlatform platform;
  // Still to come from the start-up sequence: the initial theme mode, default popover tab,
  // default page distribution, page-number overlay visibility, play-videos-in-full-screen and
  // show-open-logs-folder settings, the shortcut overrides, the two PDF download services and the
  // optional update check service.
};

}  // namespace vv
