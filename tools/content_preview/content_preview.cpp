// content_preview: the download status views, the web fallback page and the support page in a
// window with the application theme. A loopback book host that stalls half-way stands in for the
// download host, so the "downloading" scene shows a download in progress.

#include <httplib.h>

#include <gtkmm.h>

#include <condition_variable>
#include <memory>
#include <string>
#include <thread>

#include "app/pages/support/support_page.h"
#include "app/pages/web_view/embedded_web_view_page.h"
#include "app/platform/glib_scheduler.h"
#include "app/platform/preferences_store.h"
#include "app/services/pdf_download/pdf_download_service.h"
#include "app/theme/css/css_classes.h"
#include "app/theme/gtk/theme_css_provider.h"
#include "app/toolkit/route_overlay.h"
#include "app/widgets/download_status/pdf_download_status_icon.h"
#include "app/widgets/download_status/pdf_download_status_page.h"
#include "app/widgets/icon/material_icon.h"

namespace {

using namespace vv;

// Serves a manifest for a 12 MB book and sends its first 1.5 MB, then stalls.
class StallingBookHost {
 public:
  // Routes are registered and the port is bound before the thread starts, so port_ is known and
  // connections can queue by the time the constructor returns.
  StallingBookHost() {
    server_.Get("/documents/the-orvalis-handbook.manifest.json",
                [](const httplib::Request&, httplib::Response& res) {
                  // The digest has the 64 characters of a SHA-256 in hex, and the size equals the
                  // length given to the content provider below. The transfer stops short of that
                  // size, so no complete file ever exists to hash.
                  res.set_content("{\"version\":\"1\",\"sha256\":\"" + std::string(64, 'a') +
                                      "\",\"size\":12000000}",
                                  "application/json");
                });
    server_.Get("/documents/the-orvalis-handbook.pdf",
                [this](const httplib::Request&, httplib::Response& res) {
                  // The server calls the inner function again and again with a growing offset
                  // until the announced 12000000 bytes are out or it returns false.
                  res.set_content_provider(
                      12000000, "application/pdf",
                      [this](size_t offset, size_t length, httplib::DataSink& sink) {
                        // At 1500000 of 12000000 bytes (12.5 %) the server's worker thread parks
                        // here, and the client sees an open connection with no new data. Only the
                        // destructor wakes it; returning false then ends the transfer.
                        if (offset >= 1500000) {
                          std::unique_lock lock(mutex_);
                          cv_.wait(lock, [this] { return stopping_; });
                          return false;
                        }
                        // The cut makes the offset land exactly on the stall point: offset 0 with
                        // length 12000000 sends 1500000 bytes, and the next call waits.
                        std::string chunk(std::min<size_t>(length, 1500000 - offset), '%');
                        sink.write(chunk.data(), chunk.size());
                        return true;
                      });
                });
    port_ = server_.bind_to_any_port("127.0.0.1");
    // listen_after_bind() blocks until stop() is called, so it needs a thread of its own beside
    // the GTK loop.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  // The order matters: the flag and the notification release a parked content provider, stop()
  // ends the listening loop, and join() waits for the thread before the members it uses are
  // destroyed. Without the flag a stalled download would keep join() from returning.
  ~StallingBookHost() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    cv_.notify_all();
    server_.stop();
    thread_.join();
  }
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable cv_;
  // Guarded by mutex_, so a provider that is just about to wait cannot miss the change.
  bool stopping_ = false;
};

// Answers both questions with an already completed "no", so the web scene shows its message
// without opening anything on the desktop.
class NoBrowser : public UrlLauncher {
 public:
  Future<bool> canLaunch(const std::string&) override { return Future<bool>::ready(false); }
  Future<bool> launch(const std::string&) override { return Future<bool>::ready(false); }
};

// The book's icon as the resources menu shows it, with its status decoration.
Gtk::Widget* iconStrip(PdfDownloadService& service, PdfDownloadStatusIcon*& icon) {
  // Every widget here is managed, so the caller must put the returned strip into a container,
  // which then owns the whole tree. The status icon is also handed out through the reference
  // parameter.
  auto* strip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  strip->get_style_context()->add_class(css::kSurfaceContainer);
  strip->set_margin_start(12);
  strip->set_margin_top(12);
  auto* glyph = Gtk::make_managed<MaterialIcon>("menu_book");
  icon = Gtk::make_managed<PdfDownloadStatusIcon>(*glyph, &service);
  strip->pack_start(*icon, false, false);
  auto* label = Gtk::make_managed<Gtk::Label>("The Orvalis Handbook");
  strip->pack_start(*label, false, false);
  strip->set_halign(Gtk::ALIGN_START);
  return strip;
}

}  // namespace

// Builds one scene and runs it. The services and widgets are locals that refer to each other by
// pointer or reference, so those used by others are declared first and destroyed last.
int main(int argc, char** argv) {
  std::string scene = "downloading";
  Brightness brightness = Brightness::light;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--dark") brightness = Brightness::dark;
    if (arg == "--light") brightness = Brightness::light;
    // The prefix has eight characters, so "--scene=web" gives "web". Unknown arguments are
    // skipped, and the last of several scenes wins.
    if (arg.rfind("--scene=", 0) == 0) scene = arg.substr(8);
  }
  // A count of 1 shows GTK the program name alone; it would otherwise meet this tool's own options
  // and reject them.
  int gtkArgc = 1;
  auto app = Gtk::Application::create(gtkArgc, argv, "dev.velvarine.ContentPreview",
                                      Gio::APPLICATION_NON_UNIQUE);
  GlibScheduler scheduler;
  Scheduler::setInstance(&scheduler);
  ThemeCssProvider theme;
  theme.setBrightness(brightness);

  StallingBookHost host;
  MemoryPreferencesStore preferences;
  // The failed scene goes past the stalling host to another port of this machine, so its requests
  // never reach the routes above.
  const std::string baseUrl =
      scene == "failed" ? std::string("http://127.0.0.1:9") : host.baseUrl();
  const std::string support = Glib::get_tmp_dir() + "/velvarine-content-preview";
  PdfDownloadCollaborators collaborators;
  collaborators.applicationSupportDirectoryProvider = [support] { return support; };
  PdfDownloadService service(preferences, PdfDocumentConfig::handbook(baseUrl), scheduler,
                             collaborators);
  NoBrowser browser;
  SupportEmailService& supportService = SupportEmailService::instance();
  // Replaces the logger of the shared instance with one that drops the message and reports
  // completion at once.
  supportService.errorLogger = [](const std::string&, std::optional<std::string>) {
    return readyUnit();
  };

  Gtk::Window window;
  window.set_default_size(1000, 720);
  window.set_title("Velvarine content preview");
  RouteOverlay overlay(scheduler);
  window.add(overlay);
  Gtk::Box frame(Gtk::ORIENTATION_VERTICAL, 0);
  frame.get_style_context()->add_class(css::kPage);
  overlay.setPage(frame);

  PdfDownloadStatusIcon* icon = nullptr;
  std::unique_ptr<Gtk::Widget> page;
  // Keeps typed access to the support page after its ownership has moved into `page`; it stays
  // null in the other scenes.
  SupportPage* supportPage = nullptr;
  if (scene == "downloading" || scene == "failed") {
    frame.pack_start(*iconStrip(service, icon), false, false);
    page = std::make_unique<PdfDownloadStatusPage>(service.documentConfig(), &service);
    // Started last, when the icon and the page both hold the service and can follow the download
    // from its beginning.
    service.refreshInBackground();
  } else if (scene == "web") {
    EmbeddedWebViewPageConfig config;
    config.destinationId = 104;
    config.url = "https://community.velvarine.example/";
    config.title = "Community";
    page = std::make_unique<EmbeddedWebViewPage>(config, &browser);
  } else {
    // Every scene name not matched above ends here, "fallback" and misspelled ones included.
    auto support = std::make_unique<SupportPage>(supportService);
    supportPage = support.get();
    page = std::move(support);
  }
  frame.pack_start(*page, true, true);
  window.show_all();

  if (scene == "web") {
    // Press the button once: the browser is missing, so the message shows.
    Glib::signal_timeout().connect_once(
        [&] { static_cast<EmbeddedWebViewPage&>(*page).openInBrowserButton().clicked(); }, 300);
  }
  if (supportPage != nullptr) {
    supportPage->summaryField().set_text("The handbook search misses accented words");
    supportPage->descriptionField().get_buffer()->set_text(
        "Searching for \"Etude\" does not find \"Étude\" on page 12.\nSteps: open the handbook, "
        "search, compare.");
    if (scene == "fallback") {
      supportPage->includeLogsSwitch().set_active(false);
      // The delay lets the main loop start and the window appear before the click. Capturing by
      // reference works because run() keeps main's locals alive while the timer can fire.
      Glib::signal_timeout().connect_once([&] { supportPage->prepareButton().clicked(); }, 300);
    }
  }
  return app->run(window);
}
