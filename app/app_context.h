#pragma once
// What the application root shares with the views below it: the start-up configuration, the
// preferences store, the platform's plug-ins and the scheduler. The root owns the context; a view
// must not outlive the root.

#include <memory>

#include "app/my_app_configuration.h"
#include "app/services/window_state/window_manager_adapter.h"
#include "base/scheduler.h"

namespace vv {

class AppContext {
 public:
  AppContext(MyAppConfiguration configuration, Scheduler& scheduler);
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  const MyAppConfiguration& configuration() const { return configuration_; }
  PreferencesStore& preferences() const { return *configuration_.preferencesStore; }
  WindowManager& windowManager() const { return *configuration_.platform.windowManager; }
  ScreenRetriever& screenRetriever() const { return *configuration_.platform.screenRetriever; }
  UrlLauncher& urlLauncher() const { return *configuration_.platform.urlLauncher; }
  Scheduler& scheduler() const { return scheduler_; }

  // The window adapter and display-bounds provider for the shell's window-state service.
  std::shared_ptr<WindowStateWindowAdapter> windowStateAdapter() const;
  std::shared_ptr<WindowDisplayBoundsProvider> displayBoundsProvider() const;

 private:
  MyAppConfiguration configuration_;
  Scheduler& scheduler_;
};

}  // namespace vv
