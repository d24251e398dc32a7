// Shows the embedded PDF page with a sample book, for screenshots and a look by hand. It prints
// "sharp" once the view is on screen at full sharpness after the requested moves.

#include <gtkmm/application.h>
#include <gtkmm/window.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "app/controllers/pdf/pdf_navigation_session_state.h"
#include "app/controllers/pdf/shared_pdf_viewer_controller_holder.h"
#include "app/controllers/settings/pdf_navigation_settings_controller.h"
#include "app/navigation/pdf_zoom.h"
#include "app/navigation/pdf_zoom_preserving_navigation.h"
#include "app/pages/embedded_pdf/embedded_pdf_view_page.h"
#include "app/pages/embedded_pdf/embedded_pdf_viewer_part.h"
#include "app/pages/embedded_pdf/pdf_startup.h"
#include "app/platform/glib_scheduler.h"
#include "app/platform/preferences_store.h"
#include "app/theme/gtk/icon_font.h"
#include "app/theme/gtk/theme_css_provider.h"
#include "pdf/viewer/gtk_pdf_viewer_controller.h"

using namespace vv;

namespace {

// Zero in zoom, page or seconds means "not requested": main then leaves the zoom and page alone
// and sets no timer to quit.
struct Options {
  std::string book = "handbook";
  PdfPageDistribution layout = PdfPageDistribution::verticalSingle;
  double zoom = 0;
  int page = 0;
  bool dark = false;
  bool overlay = true;
  int width = 1200, height = 900;
  int seconds = 0;
};

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the following argument and moves the loop index past it, so a value is not read as an
    // option. At the end of the list it gives an empty string, which atoi and atof turn into 0.
    auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    if (arg == "--book") o.book = next();
    else if (arg == "--layout") {
      const std::string v = next();
      // Any other value, a missing one included, falls back to the single vertical layout.
      o.layout = v == "double"       ? PdfPageDistribution::verticalDouble
                 : v == "horizontal" ? PdfPageDistribution::horizontalSingle
                                     : PdfPageDistribution::verticalSingle;
    } else if (arg == "--zoom") o.zoom = std::atof(next().c_str());
    else if (arg == "--page") o.page = std::atoi(next().c_str());
    else if (arg == "--dark") o.dark = true;
    else if (arg == "--hidden-overlay") o.overlay = false;
    else if (arg == "--seconds") o.seconds = std::atoi(next().c_str());
    else if (arg == "--size") {
      // For "1200x900" atoi stops at the x and gives 1200, and the rest after the x gives 900.
      // Without an x, find() returns npos, npos + 1 wraps to 0, and "800" becomes 800 by 800.
      const std::string v = next();
      o.width = std::atoi(v.c_str());
      o.height = std::atoi(v.substr(v.find('x') + 1).c_str());
    }
  }
  return o;
}

// Anything but the two known names is taken as a file path and passed on unchanged.
std::string bookPath(const std::string& book) {
  if (book == "handbook") return std::string(VV_SAMPLES_DIR) + "/the-orvalis-handbook.pdf";
  if (book == "manual") return std::string(VV_SAMPLES_DIR) + "/user-manual.pdf";
  return book;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  auto app = Gtk::Application::create("org.velvarine.PdfPreview", Gio::APPLICATION_NON_UNIQUE);
  // Registering runs the application's startup, which initialises GTK; the font, the theme and the
  // widgets below need that before run() is reached.
  app->register_application();
  GlibScheduler scheduler;
  Scheduler::setInstance(&scheduler);
  initializePdfEngineForStartup();
  ensureIconFontRegistered();
  ThemeCssProvider theme;
  theme.setBrightness(options.dark ? Brightness::dark : Brightness::light);

  MemoryPreferencesStore store;
  PdfNavigationSettingsController settings(
      PdfNavigationTabId::tableOfContent, options.layout, options.overlay,
      PdfNavigationSessionState::applyDefaultTab,
      PdfNavigationSessionState::applyDefaultPageDistribution, store);
  // A book given by path also uses the handbook's configuration.
  const PdfDocumentConfig config =
      options.book == "manual" ? PdfDocumentConfig::userManual() : PdfDocumentConfig::handbook();
  // Seeded before the page is created, so that the requested layout is already in the session
  // state when the page is built.
  PdfNavigationSessionState::seed(options.layout, PdfNavigationTabId::tableOfContent);
  SharedPdfViewerControllerHolder holder(std::make_unique<GtkPdfViewerController>());

  EmbeddedPdfViewPageContext context;
  context.navigationSettings = &settings;
  context.theme = &theme;
  Gtk::Window window;
  window.set_title("Velvarine PDF preview");
  window.set_default_size(options.width, options.height);
  auto* page = Gtk::make_managed<EmbeddedPdfViewPage>(bookPath(options.book), config, holder,
                                                      context);
  window.add(*page);
  window.show_all();

  // The controller can notify many times and many frames are drawn; these flags make the moves
  // happen once and the word print once.
  bool moved = false, announced = false;
  holder.controller().addListener([&] {
    if (moved || !holder.controller().isReady()) return;
    moved = true;
    // Zoom and page changes wait for the idle handler, so they do not run inside the controller's
    // own notification.
    Glib::signal_idle().connect_once([&] {
      // The zoom comes first because the page jump keeps whatever zoom is current.
      if (options.zoom > 0) setPdfZoom(holder.controller(), options.zoom);
      if (options.page > 0) goToPageKeepingZoom(holder.controller(), options.page);
      auto* part = dynamic_cast<EmbeddedPdfViewerPart*>(page->viewerPart());
      if (!part || !part->viewer()) return;
      part->viewer()->signalFrameDrawn().connect([&](const PdfViewer::Frame& frame) {
        if (frame.sharp && !announced) {
          announced = true;
          // endl flushes, so a script that waits for the word on a pipe gets it at once.
          std::cout << "sharp" << std::endl;
        }
      });
      // Asks for a new frame after connecting; if the view had already settled, no further frame
      // might come to report.
      part->viewer()->repaint();
    });
  });
  if (options.seconds > 0) {
    Glib::signal_timeout().connect_seconds_once([&] { app->quit(); }, options.seconds);
  }
  return app->run(window);
}
