#pragma once
// EmbeddedWebViewPage: the resources hub's page for one web destination (course sites, community,
// assistant). Where an embedded browser exists it would show the site; on Linux none can be built
// and the page shows only its fallback panel, a button that opens the site in the system browser.
//
// The page still reports its navigation state to the shell (no history of its own) and numbers
// its visits for media pausing, so that the hub treats every platform alike. UI thread only.

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <string>

#include "app/navigation/web_view_destination_navigation_state.h"
#include "app/widgets/download_status/max_width_bin.h"
#include "base/future.h"
#include "plugins/api/url_launcher.h"

namespace vv {

class WebViewController;

// Opens `uri` in an external application through `launcher`; false when that failed.
std::function<Future<bool>(const std::string& uri)> defaultEmbeddedWebViewExternalUrlLauncher(
    UrlLauncher& launcher);

struct EmbeddedWebViewPageConfig {
  int destinationId = 0;
  int navigationGeneration = 0;
  std::string url;
  std::string title;        // heading of the error panel
  std::string description;  // its text when no specific error is known
  bool active = false;
  std::function<void(const WebViewDestinationNavigationState&)> onNavigationStateChanged;
  // Whether a web view can be built here (`canBuildEmbeddedWebViewController` when empty).
  std::function<bool()> canBuildController;
  // Opens an address externally (through the page's URL launcher when empty).
  std::function<Future<bool>(const std::string& uri)> externalUrlLauncher;
  std::string destinationLabel;   // the resources menu label, for the media message
  std::function<void()> onGoBack;  // the media message's action, when given
};

class EmbeddedWebViewPage : public Gtk::Box {
 public:
  static constexpr int kPanelMaxWidth = 420;
  static constexpr const char* kUnsupportedText =
      "Embedded web browser is currently not supported on Linux.";
  static constexpr const char* kOpenFailedText = "Unable to open the link on this device.";

  // `launcher` is used when the config has no external URL launcher; it must outlive the page.
  EmbeddedWebViewPage(EmbeddedWebViewPageConfig config, UrlLauncher* launcher = nullptr);
  ~EmbeddedWebViewPage() override;

  // Inputs the hub changes later.
  void setNavigationGeneration(int generation);
  void setActive(bool active);

  const EmbeddedWebViewPageConfig& config() const { return config_; }
  bool hasWebView() const { return webViewController_ != nullptr; }
  bool isLoading() const { return loading_; }
  int mediaGeneration() const { return mediaGeneration_; }
  Gtk::Button& openInBrowserButton() { return openButton_; }
  Gtk::Label& unsupportedLabel() { return unsupportedLabel_; }

 private:
  void buildUnsupportedPlatformPanel();
  void openExternally(const std::string& uri);
  void scheduleNavigationStateNotification();
  void handleActiveChanged();
  void showMessage(const std::string& text);

  EmbeddedWebViewPageConfig config_;
  UrlLauncher* launcher_;
  std::shared_ptr<WebViewController> webViewController_;  // never built on Linux
  bool loading_ = false;
  int navigationNotificationCounter_ = 0;
  bool notificationScheduled_ = false;
  int mediaGeneration_ = 0;
  MaxWidthBin panelBin_{kPanelMaxWidth};
  Gtk::Box panel_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Button openButton_{"Open in Browser"};
  Gtk::Label unsupportedLabel_{kUnsupportedText};
  sigc::connection pendingNotification_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vv
