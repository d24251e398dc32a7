/*
 * Builds the fallback panel and ties it to the hub through the callbacks in the config. The
 * constructor lays out the widgets and queues a first navigation report; later changes of
 * generation or activity queue more, and waiting requests merge into one idle callback. A click on
 * the button goes through openExternally, whose future may finish after the page is gone, so its
 * handlers check the shared alive_ flag before touching the page. Failures to open a link surface
 * as transient messages in the enclosing RouteOverlay.
 */
#include "app/pages/web_view/embedded_web_view_page.h"

#include <gtkmm/cssprovider.h>

#include "app/services/web_view/platform_web_view_media_controller.h"
#include "app/services/web_view/web_view_native_channel.h"
#include "app/theme/css/css_classes.h"
#include "app/toolkit/route_overlay.h"

namespace vv {
namespace {

// The panel's box: surface, a 1-pixel outline (on-background where the scheme has none) and
// corners of 16; the colours are the theme's named colours.
Glib::RefPtr<Gtk::CssProvider> panelStyle() {
  static Glib::RefPtr<Gtk::CssProvider> provider = [] {
    auto css = Gtk::CssProvider::create();
    css->load_from_data(
        ".web-fallback-panel { background-color: @surface; border: 1px solid @outline;"
        " border-radius: 16px; padding: 24px; }");
    return css;
  }();
  return provider;
}

}  // namespace

// The launcher is captured by reference, so it must outlive the returned function and any copy of
// it.
std::function<Future<bool>(const std::string&)> defaultEmbeddedWebViewExternalUrlLauncher(
    UrlLauncher& launcher) {
  return [&launcher](const std::string& uri) { return launcher.launch(uri); };
}

EmbeddedWebViewPage::EmbeddedWebViewPage(EmbeddedWebViewPageConfig config, UrlLauncher* launcher)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), config_(std::move(config)), launcher_(launcher) {
  get_style_context()->add_class(css::kPage);
  const bool canBuild = config_.canBuildController ? config_.canBuildController()
                                                   : canBuildEmbeddedWebViewController();
  // No embedded browser exists on this platform, so the controller is never built and the page
  // starts without loading.
  (void)canBuild;
  loading_ = webViewController_ != nullptr;
  buildUnsupportedPlatformPanel();
  // Queued rather than called here, so the hub's callback runs after construction has finished.
  scheduleNavigationStateNotification();
}

EmbeddedWebViewPage::~EmbeddedWebViewPage() {
  *alive_ = false;
  // The idle callback holds a bare `this` and does not check alive_, so it must be disconnected
  // before the members go.
  pendingNotification_.disconnect();
}

void EmbeddedWebViewPage::buildUnsupportedPlatformPanel() {
  panel_.get_style_context()->add_class("web-fallback-panel");
  panel_.get_style_context()->add_provider(panelStyle(), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  openButton_.get_style_context()->add_class(css::kFilled);
  openButton_.set_halign(Gtk::ALIGN_CENTER);
  openButton_.signal_clicked().connect([this] { openExternally(config_.url); });
  unsupportedLabel_.set_line_wrap(true);
  unsupportedLabel_.set_justify(Gtk::JUSTIFY_CENTER);
  // The text takes the width it needs, up to the panel's 420 pixels, before it wraps.
  unsupportedLabel_.set_max_width_chars(80);
  unsupportedLabel_.set_margin_top(12);
  unsupportedLabel_.get_style_context()->add_class("body-small");
  unsupportedLabel_.get_style_context()->add_class(css::kVariantText);
  panel_.pack_start(openButton_, false, false);
  panel_.pack_start(unsupportedLabel_, false, false);
  panelBin_.add(panel_);
  panelBin_.set_halign(Gtk::ALIGN_CENTER);
  panelBin_.set_valign(Gtk::ALIGN_CENTER);
  panelBin_.set_margin_start(24);
  panelBin_.set_margin_end(24);
  panelBin_.set_margin_top(24);
  panelBin_.set_margin_bottom(24);
  pack_start(panelBin_, true, true);
  show_all_children();
}

void EmbeddedWebViewPage::openExternally(const std::string& uri) {
  auto launch = config_.externalUrlLauncher;
  // The config's launcher wins over the pointer given to the constructor; with neither, the click
  // ends in the failure message.
  if (!launch && launcher_ != nullptr)
    launch = defaultEmbeddedWebViewExternalUrlLauncher(*launcher_);
  std::weak_ptr<bool> alive = alive_;
  auto failed = [this, alive] {
    if (auto a = alive.lock(); a && *a) showMessage(kOpenFailedText);
  };
  if (!launch) {
    failed();
    return;
  }
  Future<bool> result;
  // A launcher that throws at once is turned into a failed future, so that a throw, a rejection
  // and a false result end in the same message.
  try {
    result = launch(uri);
  } catch (...) {
    result = Future<bool>::failed(std::current_exception());
  }
  result.then(
      [failed](bool opened) {
        if (!opened) failed();
      },
      [failed](std::exception_ptr) { failed(); });
}

void EmbeddedWebViewPage::showMessage(const std::string& text) {
  // Outside a RouteOverlay there is nowhere to show the text, and it is dropped.
  if (RouteOverlay* overlay = RouteOverlay::maybeOf(*this)) {
    overlay->messages().showMessage({text, "", {}, Millis(4000)});
  }
}

void EmbeddedWebViewPage::setNavigationGeneration(int generation) {
  if (generation == config_.navigationGeneration) return;
  config_.navigationGeneration = generation;
  scheduleNavigationStateNotification();
}

void EmbeddedWebViewPage::setActive(bool active) {
  if (active == config_.active) return;
  config_.active = active;
  handleActiveChanged();
  // Only activation queues a report; deactivation just goes through the media handling.
  if (active) scheduleNavigationStateNotification();
}

void EmbeddedWebViewPage::scheduleNavigationStateNotification() {
  ++navigationNotificationCounter_;
  // Example: the constructor queues a report and setNavigationGeneration(5) follows before the
  // loop is idle; the callback runs once, with generation 5.
  if (notificationScheduled_) return;
  notificationScheduled_ = true;
  // After the frame being built; requests made meanwhile join the pending one, which reports the
  // state as it is then.
  pendingNotification_ = Glib::signal_idle().connect(
      [this] {
        // Cleared before the callback, so that a change made from inside it queues a fresh report
        // instead of being swallowed.
        notificationScheduled_ = false;
        if (!config_.onNavigationStateChanged) return false;
        WebViewDestinationNavigationState state;
        state.destinationIndex = config_.destinationId;
        state.generation = config_.navigationGeneration;
        // With no history to walk, both moves complete at once.
        state.goBack = [] { return readyUnit(); };
        state.goForward = [] { return readyUnit(); };
        config_.onNavigationStateChanged(state);
        return false;
      },
      Glib::PRIORITY_LOW);
}

void EmbeddedWebViewPage::handleActiveChanged() {
  // Counted before the early return, so the number moves on each change even without a web view.
  // Going inactive as 2 and active again as 3 makes a late pause result for 2 stale, and it is
  // dropped below.
  const int generation = ++mediaGeneration_;
  if (!webViewController_) return;  // nothing plays without a web view
  auto& media = PlatformWebViewMediaController::instance();
  if (config_.active) {
    media.resume(webViewController_);
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  media.pauseAllMedia(webViewController_)
      .then([this, alive, generation](const WebViewMediaPauseOutcome& outcome) {
        auto a = alive.lock();
        if (!a || !*a || generation != mediaGeneration_) return;
        if (outcome != WebViewMediaPauseOutcome::stillPlaying &&
            outcome != WebViewMediaPauseOutcome::failed) {
          return;
        }
        RouteOverlay* overlay = RouteOverlay::maybeOf(*this);
        if (overlay == nullptr) return;
        TransientMessage message{
            "Audio or video in " + config_.destinationLabel + " may still be playing.",
            config_.onGoBack ? "Go Back" : "", config_.onGoBack, Millis(8000)};
        overlay->messages().showMessage(std::move(message));
      });
}

}  // namespace vv
