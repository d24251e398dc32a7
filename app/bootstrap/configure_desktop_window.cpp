/*
 * Prepares the main window as one chain of futures: initialise the window manager, open the store,
 * set size and minimum size, restore the saved state, show, focus. Each step starts only after the
 * one before has succeeded, so show() is not called until the restore has completed.
 */
#include "app/bootstrap/configure_desktop_window.h"

#include "app/services/window_state/window_bounds_validation.h"
#include "app/services/window_state/window_manager_adapter.h"
#include "app/services/window_state/window_state_service.h"

namespace vv {

Future<Unit> configureDesktopWindow(const DesktopWindowServices& services, Scheduler& scheduler) {
  // The callbacks can run after this function has returned, so they capture these copies and not
  // the caller's `services`.
  auto windowManager = services.windowManager;
  auto screens = services.screenRetriever;
  auto openStore = services.openPreferencesStore;
  Scheduler* timers = &scheduler;
  return windowManager->ensureInitialized()
      .chain([openStore](const Unit&) { return openStore(); })
      .chain([windowManager, screens, timers](PreferencesStore* const& store) {
        // Held by the restore and focus callbacks, which keeps the service alive after this block
        // returns.
        auto service = std::make_shared<WindowStateService>(
            *store, std::make_shared<WindowManagerAdapter>(windowManager),
            std::make_shared<WindowManagerDisplayBoundsProvider>(screens), kWindowStateSaveDelay,
            *timers);
        return windowManager->waitUntilReadyToShow({kInitialWindowSize, /*center=*/true})
            .chain([windowManager](const Unit&) {
              return windowManager->setMinimumSize(kMinimumWindowSize);
            })
            .chain([service](const Unit&) { return service->restoreAndApply(); })
            .chain([windowManager](const bool&) { return windowManager->show(); })
            .chain([windowManager, service](const Unit&) { return windowManager->focus(); });
      });
}

}  // namespace vv
