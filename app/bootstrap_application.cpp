/*
 * Drives start-up from the toolkit bindings to the mounted root. runApplication wraps
 * bootstrapApplication, which does its synchronous part first and then chains the window, the
 * store, the settings, the download services, the log and the root. One MyAppConfiguration, held
 * by a shared pointer, is filled along the way and copied into the root at the mount. A failure
 * that reaches runApplication, thrown or through the future, ends in a single handler that reports
 * it.
 */
#include "app/bootstrap_application.h"

#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include <memory>
#include <vector>

#include "app/app_platform.h"
#include "app/bootstrap/configure_desktop_window.h"
#include "app/bootstrap/preferences_store_opener.h"
#include "app/controllers/pdf/pdf_navigation_session_state.h"
#include "app/controllers/settings/pdf_navigation_settings_controller.h"
#include "app/controllers/settings/resources_menu_settings_controller.h"
#include "app/controllers/settings/theme_controller.h"
#include "app/controllers/settings/web_resources_settings_controller.h"
#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/my_app.h"
#include "app/pages/embedded_pdf/pdf_startup.h"
#include "app/pages/home/home_page.h"
#include "app/services/log/app_log_service.h"
#include "app/services/log/debug_print.h"
#include "app/services/pdf_download/pdf_download_log.h"
#include "app/services/pdf_download/pdf_download_service.h"
#include "app/services/support_email/support_email_service.h"
#include "app/services/update_check/update_check_service.h"
#include "app/startup_failure_view.h"
#include "app/support_archive_exit_listener.h"
#include "base/error_text.h"
#include "engine/engine_host.h"
#include "engine/startup_trace.h"

namespace vv {

namespace {

// GTK itself was initialised by the launcher; gtkmm's wrappers need their own set-up.
void initializeToolkitBindings() {
  // Fills gtkmm's table of wrapper types, so it must come before the first gtkmm object is made; a
  // repeated call does nothing.
  Gtk::Main::init_gtkmm_internals();
}

Future<PreferencesStore*> openPreferencesStore() {
  return PreferencesStoreOpener::program().open();
}

// Every setting the first frame shows, and the PDF session seeded with the defaults.
void readInitialSettings(MyAppConfiguration& configuration) {
  // The store pointer is dereferenced here, so it must be set before this call; the sequence does
  // that right after creating the configuration.
  const PreferencesStore& store = *configuration.preferencesStore;
  configuration.initialThemeMode = ThemeController::readInitialMode(store);
  configuration.initialDefaultTab = PdfNavigationSettingsController::readInitialDefaultTab(store);
  configuration.initialDefaultPageDistribution =
      PdfNavigationSettingsController::readInitialDefaultPageDistribution(store);
  configuration.initialPageNumberOverlayVisible =
      PdfNavigationSettingsController::readInitialPageNumberOverlayVisible(store);
  // Passes on two of the values read above, so it must stay below both reads.
  PdfNavigationSessionState::seed(configuration.initialDefaultPageDistribution,
                                  configuration.initialDefaultTab);
  configuration.initialPlayVideosInFullScreen =
      WebResourcesSettingsController::readInitialPlayVideosInFullScreen(store);
  configuration.initialShowOpenLogsFolder =
      ResourcesMenuSettingsController::readInitialShowOpenLogsFolder(store);
  configuration.shortcutOverrides = KeyboardShortcutsController::readInitialOverrides(store);
}

// The two books' download services; they live until the process ends.
void createDownloadServices(MyAppConfiguration& configuration) {
  auto& store = *configuration.preferencesStore;
  configuration.handbookDownloadService =
      new PdfDownloadService(store, PdfDocumentConfig::handbook());
  configuration.userManualDownloadService =
      new PdfDownloadService(store, PdfDocumentConfig::userManual());
}

// The books' cache checks, strictly one after the other.
Future<Unit> initializeDownloadServices(const MyAppConfiguration& configuration) {
  // The callback gets a copy of the pointer, so it does not depend on the `configuration`
  // reference still being valid when it runs.
  PdfDownloadService* userManual = configuration.userManualDownloadService;
  // When the handbook's check fails, the user manual's is not started and the failure passes to
  // the caller, which ends the start-up.
  return configuration.handbookDownloadService->initialize().chain(
      [userManual](const Unit&) { return userManual->initialize(); });
}

// Both refreshes at once, after the first frame; a failure only reaches the log.
void startBackgroundRefresh(const MyAppConfiguration& configuration) {
  // Both calls are made while this list is built, so the second refresh does not wait for the
  // first to finish.
  std::vector<Future<Unit>> refreshes{
      configuration.handbookDownloadService->refreshInBackground(),
      configuration.userManualDownloadService->refreshInBackground()};
  // The empty first argument means that nothing is done on success.
  whenAll(refreshes).then({},
                          [](std::exception_ptr error) { logPdfDownloadError(errorText(error)); });
}

// Support archives an earlier run left behind go, in the background.
void startDeletingStaleSupportArchives(const AppPlatform& platform) {
  auto& support = SupportEmailService::instance();
  // A raw pointer that shares no ownership: the launcher stays valid only while someone holds the
  // plug-in, as the platform copy in the configuration does.
  support.mailtoLauncher = platform.urlLauncher.get();
  support.deleteStaleLogsArchives();  // not awaited; never fails
}

// Quitting deletes this run's support archive (a second start replaces the hook).
void installExitHook(EngineHost& host) {
  disposeSupportArchiveExitListener();
  registerSupportArchiveExitListener(host);
}

// The application root becomes the engine view's content.
void mountRoot(EngineHost& host, MyAppConfiguration configuration, Scheduler& scheduler) {
  // Gtk::manage leaves the widget to its container: adding it below hands over the floating
  // reference, and the root is then destroyed with the container. There is no delete to match this
  // `new`.
  auto* root = Gtk::manage(new MyApp(std::move(configuration), scheduler));
  root->show();
  // The host gives out a plain GTK container, so the C function is used with the C object beneath
  // the gtkmm widget.
  gtk_container_add(host.container(), GTK_WIDGET(root->gobj()));
  traceStartupMilestone("root mounted");
}

}  // namespace

Future<Unit> bootstrapApplication(EngineHost& host, Scheduler& scheduler) {
  // Pointers, because the callbacks below run later and capture them by value; the host and the
  // scheduler themselves must outlive the sequence.
  EngineHost* engine = &host;
  Scheduler* timers = &scheduler;

  initializeToolkitBindings();  // 1
  HomePage::prefetchImages();   // decoded while the settings and services get ready
  initializePdfEngineForStartup();  // 2
  installPdfViewerControllerFactory();
  // Throws when a plug-in is missing, at a point where no future exists yet; the catch in
  // runApplication turns that into a failed future.
  AppPlatform platform = AppPlatform::fromHost(host);

  // The window step opens the store through the same function as step 4. Step 4 therefore receives
  // the store that is already open, with the same in-memory values, and not a second one.
  return configureDesktopWindow(  // 3
             {platform.windowManager, platform.screenRetriever, openPreferencesStore}, scheduler)
      .chain([](const Unit&) { return openPreferencesStore(); })  // 4
      .chain([engine, timers, platform](PreferencesStore* const& store) {
        // Shared, because the callback that mounts the root needs it after this one has returned.
        auto configuration = std::make_shared<MyAppConfiguration>();
        configuration->preferencesStore = store;
        configuration->platform = platform;
        readInitialSettings(*configuration);                                            // 5–6
        // Needs the store set above, and must come before step 8, which dereferences both service
        // pointers.
        createDownloadServices(*configuration);                                         // 7
        return initializeDownloadServices(*configuration)                               // 8
            .chain([](const Unit&) { return AppLogService::instance().initialize(); })  // 9
            .chain([engine, timers, configuration](const Unit&) {
              // Placed in this callback so that the handlers are installed only once the log's
              // initialisation has succeeded.
              AppLogService::instance().installGlobalHandlers();
              startDeletingStaleSupportArchives(configuration->platform);  // 10
              installExitHook(*engine);                                    // 11
              configuration->updateCheckService =
                  new UpdateCheckService(*configuration->preferencesStore);  // 12
              // The root gets a copy of the configuration, so every field it needs must be set by
              // now; the update service is assigned just above for that reason. A field set after
              // this line would not reach the root.
              mountRoot(*engine, *configuration, *timers);                   // 13
              // Not awaited: the sequence completes while the downloads may still be running, and
              // a failure there cannot undo a start-up that has succeeded.
              startBackgroundRefresh(*configuration);                        // 14
              return readyUnit();
            });
      });
}

Future<Unit> runApplication(EngineHost& host) {
  Promise<Unit> done;
  EngineHost* engine = &host;
  Future<Unit> sequence;
  // The sequence can fail in two ways, by throwing in its synchronous part or through its future.
  // The catch turns the first into the second, so the handler below serves both.
  try {
    sequence = bootstrapApplication(host);
  } catch (...) {
    sequence = Future<Unit>::failed(std::current_exception());
  }
  sequence.then([done](const Unit&) { done.resolve(Unit{}); },
                [done, engine](std::exception_ptr error) {
                  // A failure in steps 1 to 8 arrives here before step 9 has initialised the log
                  // service; the same text also goes to debugPrint and into the window.
                  std::string reason = errorText(error);
                  debugPrint("Startup failed: " + reason);
                  AppLogService::instance().log("Startup failed: " + reason);
                  showStartupFailure(*engine, reason);
                  // The error is passed on after it has been reported, so the future that
                  // runApplication returns fails as well.
                  done.reject(error);
                });
  return done.future();
}

}  // namespace vv
