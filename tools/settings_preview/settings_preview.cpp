// settings_preview: the settings page in a window with the application theme, under a title bar
// that carries the reset-all button, as the shell shows it. Options:
//   --dark | --light   the theme (default light); the Dark Mode switch also changes it
//   --changed          start with every group away from its defaults
//   --query=TEXT       type TEXT into the search field
//   --snackbar         reset the PDF Navigation group (shows the undo offer)
//   --dialog           open the reset-all confirmation
//   --widgets          show the shared widgets instead of the page
//   --width=N --height=N

#include <gtkmm.h>

#include <memory>
#include <string>

#include "app/controllers/settings/pdf_navigation_settings_controller.h"
#include "app/controllers/settings/resources_menu_settings_controller.h"
#include "app/controllers/settings/theme_controller.h"
#include "app/controllers/settings/web_resources_settings_controller.h"
#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/pages/settings/reset_all_settings_button.h"
#include "app/pages/settings/settings_page.h"
#include "app/platform/glib_scheduler.h"
#include "app/platform/preferences_store.h"
#include "app/shortcuts/gtk/app_action_dispatcher.h"
#include "app/theme/css/css_classes.h"
#include "app/theme/gtk/theme_css_provider.h"
#include "app/toolkit/route_overlay.h"
#include "tools/settings_preview/widget_gallery.h"

namespace vv::preview {
namespace {

// Values here stand for options not given on the command line.
struct Options {
  bool dark = false;
  bool changed = false;
  bool snackbar = false;
  bool dialog = false;
  bool widgets = false;
  std::string query;
  int width = 1000;
  int height = 860;
};

// Arguments are read in order and a later one wins, so --dark --light ends up light. Arguments
// that match nothing are passed over.
Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--dark") options.dark = true;
    if (arg == "--light") options.dark = false;
    if (arg == "--changed") options.changed = true;
    if (arg == "--snackbar") options.snackbar = true;
    if (arg == "--dialog") options.dialog = true;
    if (arg == "--widgets") options.widgets = true;
    // rfind with start position 0 can match only at the beginning, which makes it a prefix test; 8
    // is the length of the prefix that is cut off.
    if (arg.rfind("--query=", 0) == 0) options.query = arg.substr(8);
    if (arg.rfind("--width=", 0) == 0) options.width = std::stoi(arg.substr(8));
    if (arg.rfind("--height=", 0) == 0) options.height = std::stoi(arg.substr(9));
  }
  return options;
}

// Holds the state behind the page. The store comes first because the controllers below are
// constructed with it, and members are built in declaration order and destroyed in reverse.
struct Settings {
  MemoryPreferencesStore store;
  ThemeController theme;
  PdfNavigationSettingsController pdf{PdfNavigationTabId::tableOfContent,
                                      PdfPageDistribution::verticalSingle,
                                      true,
                                      [](PdfNavigationTabId) {},
                                      [](PdfPageDistribution) {},
                                      store};
  WebResourcesSettingsController web{false, store};
  ResourcesMenuSettingsController menu{false, store};
  KeyboardShortcutsController shortcuts{{}, store};

  explicit Settings(bool dark) : theme(dark ? ThemeMode::dark : ThemeMode::light, store) {}
  SettingsControllers controllers() { return {theme, pdf, web, menu, shortcuts}; }
};

// The shell's title bar, reduced to the title and the Settings page's action.
Gtk::Widget* titleBar(Settings& settings) {
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  bar->get_style_context()->add_class(css::kTitleBar);
  auto* title = Gtk::make_managed<Gtk::Label>("Settings");
  title->get_style_context()->add_class(css::kTitle);
  title->set_margin_start(16);
  bar->pack_start(*title, false, false);
  // The button's resetter is built from the same controllers the page gets, so a reset from the
  // title bar changes the values the page shows.
  auto* reset = Gtk::make_managed<ResetAllSettingsButton>(SettingsResetter(settings.controllers()));
  reset->set_margin_end(8);
  bar->pack_end(*reset, false, false);
  return bar;
}

int run(int argc, char** argv) {
  const Options options = parse(argc, argv);
  // NON_UNIQUE makes each launch activate in its own process instead of handing over to an
  // instance that is already running.
  auto app = Gtk::Application::create("org.velvarine.SettingsPreview", Gio::APPLICATION_NON_UNIQUE);
  GlibScheduler scheduler;
  Scheduler::setInstance(&scheduler);
  ThemeCssProvider themeProvider;
  Settings settings(options.dark);
  // The starting brightness is set by hand because the listener below is not yet attached; from
  // then on it carries theme changes over to the CSS provider.
  themeProvider.setBrightness(options.dark ? Brightness::dark : Brightness::light);
  settings.theme.addListener([&] {
    themeProvider.setBrightness(settings.theme.mode() == ThemeMode::dark ? Brightness::dark
                                                                         : Brightness::light);
  });
  // These changes come before the page exists, so it is built on the altered values.
  if (options.changed) {
    settings.pdf.setDefaultTab(PdfNavigationTabId::thumbnails);
    settings.pdf.setPageNumberOverlayVisible(false);
    settings.menu.setShowOpenLogsFolder(true);
  }

  // Both are declared after the settings and the scheduler they work with, and so are destroyed
  // earlier. The dispatcher refers to the overlay inside the window and, being declared last, goes
  // first.
  std::unique_ptr<Gtk::Window> window;
  std::unique_ptr<AppActionDispatcher> dispatcher;
  // Stays null with --widgets, which makes --query and --snackbar do nothing in that mode.
  SettingsPage* page = nullptr;
  // The handler captures locals by reference; they stay valid because run() does not return before
  // the main loop ends.
  app->signal_activate().connect([&] {
    window = std::make_unique<Gtk::Window>();
    window->set_title("Settings preview");
    window->set_default_size(options.width, options.height);
    auto* frame = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    auto* overlay = Gtk::make_managed<RouteOverlay>(scheduler);
    dispatcher = std::make_unique<AppActionDispatcher>(*overlay, settings.shortcuts);
    if (options.widgets) {
      frame->pack_start(*widgetGallery(), true, true);
    } else {
      frame->pack_start(*titleBar(settings), false, false);
      page = Gtk::make_managed<SettingsPage>(SettingsPageDependencies(settings.controllers()));
      frame->pack_start(*page, true, true);
    }
    overlay->setPage(*frame);
    window->add(*overlay);
    window->show_all();
    app->add_window(*window);

    if (page != nullptr && !options.query.empty()) {
      page->searchField().focusField();
      page->searchField().entry().set_text(options.query);
      // Position -1 puts the cursor after the last character, as if the text had just been typed.
      page->searchField().entry().set_position(-1);
    }
    if (page != nullptr && options.snackbar) page->resetGroup(SettingsGroup::pdfNavigation);
    if (options.dialog) {
      // The request waits 300 ms in the main loop, by which time activation has returned and the
      // window can have been laid out.
      Glib::signal_timeout().connect_once(
          [&] {
            // The title bar keeps no pointer to its button, so the widget tree is searched depth
            // first with an explicit stack. The first match is asked to reset and ends the search.
            std::vector<Gtk::Widget*> stack{window.get()};
            while (!stack.empty()) {
              Gtk::Widget* widget = stack.back();
              stack.pop_back();
              if (auto* reset = dynamic_cast<ResetAllSettingsButton*>(widget)) {
                reset->requestReset();
                return;
              }
              if (auto* container = dynamic_cast<Gtk::Container*>(widget)) {
                for (Gtk::Widget* child : container->get_children()) stack.push_back(child);
              }
            }
          },
          300);
    }
  });
  // Only the program name is passed on, since GApplication would reject options such as --dark
  // that it does not know.
  return app->run(argc > 0 ? 1 : 0, argv);
}

}  // namespace
}  // namespace vv::preview

int main(int argc, char** argv) {
  return vv::preview::run(argc, argv);
}
