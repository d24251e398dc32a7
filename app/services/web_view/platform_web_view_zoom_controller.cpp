/*
 * Sends zoom and snapshot requests for a web view over native channels and turns the text replies
 * into typed values. Both go through answerOf, which gives none for a missing reply, an unusable
 * one and a failed call alike; only the failed call is logged by it.
 */
#include "app/services/web_view/platform_web_view_zoom_controller.h"

#include <charconv>
#include <string>

#include "app/services/log/app_log_service.h"

namespace vv {
namespace {

// The native answer, none when nothing answered or the call failed (logged).
template <class T>
Future<std::optional<T>> answerOf(Future<std::optional<std::string>> call,
                                  std::optional<T> (*parse)(const std::string&),
                                  const char* what) {
  Promise<std::optional<T>> promise;
  call.then(
      [promise, parse](const std::optional<std::string>& answer) {
        // The parser runs only on a reply that exists, and its own none passes through without a
        // log line.
        promise.resolve(answer ? parse(*answer) : std::nullopt);
      },
      [promise, what](std::exception_ptr) {
        AppLogService::instance().log(std::string(what) + " failed on the native side.");
        promise.resolve(std::nullopt);
      });
  return promise.future();
}

// The whole text must be a number above zero: "1.25" is accepted, while "1.25x", "0" and "-1" give
// none. std::stod throws on text without a number or out of range, which also ends as none.
std::optional<double> parseZoom(const std::string& text) {
  try {
    size_t used = 0;
    const double value = std::stod(text, &used);
    if (used == text.size() && value > 0) return value;
  } catch (...) {
  }
  return std::nullopt;
}

// The reply string holds raw bytes, copied by length, so zero bytes inside the image survive. An
// empty reply means no picture.
std::optional<std::vector<uint8_t>> parseBytes(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace

PlatformWebViewZoomController& PlatformWebViewZoomController::instance() {
  static auto* controller = new PlatformWebViewZoomController();  // process-wide
  return *controller;
}

PlatformWebViewZoomController::PlatformWebViewZoomController(
    std::unique_ptr<WebViewNativeChannel> channel)
    : channel_(std::move(channel)) {}

Future<std::optional<double>> PlatformWebViewZoomController::setZoom(WebViewController& webView,
                                                                     double targetZoom,
                                                                     double currentZoom) {
  // One text with three fields parted by spaces, in the order identifier, target, current.
  // std::to_string writes six decimals, so 1.25 is sent as "1.250000".
  const std::string argument = webView.nativeIdentifier() + " " + std::to_string(targetZoom) +
                               " " + std::to_string(currentZoom);
  return answerOf<double>(channel_->invoke("setZoom", argument), parseZoom, "setZoom");
}

PlatformWebViewSnapshotter& PlatformWebViewSnapshotter::instance() {
  static auto* snapshotter = new PlatformWebViewSnapshotter();  // process-wide
  return *snapshotter;
}

PlatformWebViewSnapshotter::PlatformWebViewSnapshotter(
    std::unique_ptr<WebViewNativeChannel> channel)
    : channel_(std::move(channel)) {}

Future<std::optional<std::vector<uint8_t>>> PlatformWebViewSnapshotter::snapshot(
    WebViewController& webView) {
  return answerOf<std::vector<uint8_t>>(channel_->invoke("snapshot", webView.nativeIdentifier()),
                                        parseBytes, "snapshot");
}

}  // namespace vv
