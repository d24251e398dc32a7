// A window with the resources hub, for looking at the menu and its panels (not installed):
//   hub_preview [--dark] [--collapsed] [--logs] [--select N] [--open-more] [--width W] [--height H]
// --open-more opens the menu of "More" once the window is shown (with a height that overflows).

#include <glibmm/main.h>
#include <gtkmm/application.h>
#include <gtkmm/window.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/pages/resources_hub/resources_hub_page.h"
#include "app/platform/glib_scheduler.h"
#include "app/platform/preferences_store.h"
#include "app/theme/gtk/theme_css_provider.h"
#include "app/toolkit/route_overlay.h"

int main(int argc, char** argv) {
  bool dark = false, collapsed = false, logs = false, openMore = false;
  // These values stand when an option is absent, or when it comes last without its number: a
  // trailing "--width" leaves 1000. Text that is not a number becomes 0 through atoi.
  int select = 6, width = 1000, height = 720;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (!std::strcmp(a, "--dark")) dark = true;
    else if (!std::strcmp(a, "--collapsed")) collapsed = true;
    else if (!std::strcmp(a, "--logs")) logs = true;
    else if (!std::strcmp(a, "--open-more")) openMore = true;
    else if (!std::strcmp(a, "--select") && i + 1 < argc) select = std::atoi(argv[++i]);
    else if (!std::strcmp(a, "--width") && i + 1 < argc) width = std::atoi(argv[++i]);
    else if (!std::strcmp(a, "--height") && i + 1 < argc) height = std::atoi(argv[++i]);
  }
  // GTK is told of the program name only, so it does not try to parse the options handled above.
  int gtkArgc = 1;
  auto app = Gtk::Application::create(gtkArgc, argv, "org.velvarine.HubPreview",
                                      Gio::APPLICATION_NON_UNIQUE);
  vv::GlibScheduler scheduler;
  vv::Scheduler::setInstance(&scheduler);
  vv::ThemeCssProvider theme;
  theme.setBrightness(dark ? vv::Brightness::dark : vv::Brightness::light);

  vv::MemoryPreferencesStore store;
  vv::ResourcesMenuSettingsController menuSettings(logs, store);
  vv::KeyboardShortcutsController shortcuts(vv::ShortcutOverrides{}, store);
  // The session state is shared by the process, so it is set before the page is built. The option
  // says collapsed while the setter takes expanded, hence the negation.
  vv::ResourcesHubSessionState::instance().setSecondaryMenuExpanded(!collapsed);

  Gtk::Window window;
  window.set_title("Resources hub preview");
  window.set_default_size(width, height);
  auto* overlay = Gtk::make_managed<vv::RouteOverlay>(scheduler);
  // The page gets plain pointers to locals of main. They stay valid because run() returns before
  // any of them is destroyed, and the window, declared after them, goes first.
  vv::ResourcesHubPageDependencies deps;
  deps.resourcesMenuSettings = &menuSettings;
  deps.shortcuts = &shortcuts;
  deps.scheduler = &scheduler;
  vv::ResourcesHubPageInputs inputs;
  // Both indices get the same value, so the page opens on the requested entry with no difference
  // between start and selection.
  inputs.initialSubDestinationIndex = select;
  inputs.selectedSubDestinationIndex = select;
  inputs.onSubDestinationChanged = [](int) {};
  Gtk::Widget* page = Gtk::make_managed<vv::ResourcesHubPage>(inputs, deps);
  overlay->setPage(*page);
  window.add(*overlay);
  window.show_all();
  if (openMore) {
    Glib::signal_timeout().connect_once(
        [page] {
          // The cast to a reference throws if the page were of another type. "More" is activated
          // only when visible; in a window tall enough for all entries the option does nothing.
          auto& hub = dynamic_cast<vv::ResourcesHubPage&>(*page);
          if (hub.menu().moreEntry().get_visible()) {
            hub.menu().moreEntry().signalActivated().emit(true);
          }
        },
        600);
  }
  return app->run(window);
}
