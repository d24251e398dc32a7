#pragma once
// Prepares the main window before the application root is mounted: initial size, minimum size,
// the bounds and maximised state saved at the end of the last run, then shows and focuses it
// (GTK-free; everything goes through the window manager and screen enumeration plug-ins).

#include <functional>
#include <memory>

#include "app/platform/preferences_store.h"
#include "base/future.h"
#include "base/scheduler.h"
#include "plugins/api/screen_retriever.h"
#include "plugins/api/window_manager.h"

namespace vv {

struct DesktopWindowServices {
  std::shared_ptr<WindowManager> windowManager;
  std::shared_ptr<ScreenRetriever> screenRetriever;
  // Opens (or returns the already open) preferences store.
  std::function<Future<PreferencesStore*>()> openPreferencesStore;
};

// Fails with the first failure of the window manager or the store; nothing is caught here.
Future<Unit> configureDesktopWindow(const DesktopWindowServices& services,
                                    Scheduler& scheduler = Scheduler::instance());

}  // namespace vv
