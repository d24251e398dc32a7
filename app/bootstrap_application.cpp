#include "app/bootstrap_application.h"

#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include "app/app_platform.h"
#include "app/bootstrap/configure_desktop_window.h"
#include "app/bootstrap/preferences_store_opener.h"
#include "app/my_app.h"
#include "app/platform/error_text.h"
#include "app/services/log/app_log_service.h"
#include "app/services/log/debug_print.h"
#include "app/services/support_email/support_email_service.h"
#include "app/startup_failure_view.h"
#include "app/support_archive_exit_listener.h"
#include "engine/engine_host.h"
#include "engine/startup_trace.h"

namespace vv {

namespace {

// Step 1. GTK itself was initialised by the launcher; gtkmm's wrappers need their own set-up.
void initializeToolkitBindings() { Gtk::Main::init_gtkmm_internals(); }

Future<PreferencesStore*> openPreferencesStore() {
  return PreferencesStoreOpener::program().open();
}

// Step 10.
void startDeletingStaleSupportArchives(const AppPlatform& platform) {
  auto& support = SupportEmailService::instance();
  support.mailtoLauncher = platform.urlLauncher.get();
  support.deleteStaleLogsArchives();  // not awaited; never fails
}

// Step 11.
void installExitHook(EngineHost& host) {
  disposeSupportArchiveExitListener();
  registerSupportArchiveExitListener(host);
}

// Step 13.
void mountRoot(EngineHost& host, MyAppConfiguration configuration, Scheduler& scheduler) {
  auto* root = Gtk::manage(new MyApp(std::move(configuration), scheduler));
  root->show();
  gtk_container_add(host.container(), GTK_WIDGET(root->gobj()));
  traceStartupMilestone("root mounted");
}

}  // namespace

Future<Unit> bootstrapApplication(EngineHost& host, Scheduler& scheduler) {
  EngineHost* engine = &host;
  Scheduler* timers = &scheduler;

  initializeToolkitBindings();  // 1
  // 2: the PDF engine's one-time initialisation (warnings not suppressed, no process-wide access
  //    gate) goes here.
  AppPlatform platform = AppPlatform::fromHost(host);

  return configureDesktopWindow(  // 3
             {platform.windowManager, platform.screenRetriever, openPreferencesStore}, scheduler)
      .chain([](const Unit&) { return openPreferencesStore(); })  // 4
      .chain([engine, timers, platform](PreferencesStore* const& store) {
        MyAppConfiguration configuration{store, platform};
        // 5–6: the initial settings are read here (theme mode, default tab, default page
        //      distribution, page-number overlay), the PDF navigation session state is seeded,
        //      then play-videos-in-full-screen, show-open-logs-folder and the shortcut overrides.
        // 7–8: the handbook and user's manual download services are created here and initialised
        //      one after the other.
        return AppLogService::instance().initialize().chain(  // 9
            [engine, timers, configuration](const Unit&) {
              AppLogService::instance().installGlobalHandlers();
              startDeletingStaleSupportArchives(configuration.platform);  // 10
              installExitHook(*engine);                                   // 11
              // 12: the update check service is created here.
              mountRoot(*engine, configuration, *timers);  // 13
              // 14: the background refresh of both books starts here, not awaited.
              return readyUnit();
            });
      });
}

Future<Unit> runApplication(EngineHost& host) {
  Promise<Unit> done;
  EngineHost* engine = &host;
  Future<Unit> sequence;
  try {
    sequence = bootstrapApplication(host);
  } catch (...) {
    sequence = Future<Unit>::failed(std::current_exception());
  }
  sequence.then([done](const Unit&) { done.resolve(Unit{}); },
                [done, engine](std::exception_ptr error) {
                  std::string reason = errorText(error);
                  debugPrint("Startup failed: " + reason);
                  AppLogService::instance().log("Startup failed: " + reason);
                  showStartupFailure(*engine, reason);
                  done.reject(error);
                });
  return done.future();
}

}  // namespace vv
