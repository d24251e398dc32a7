#pragma once
// PlatformWebViewMediaController: pauses and resumes the audio and video of a web view when its
// page leaves or returns to the screen. Operations for one web view run strictly one after
// another. On Linux there is no web view and the native side never answers.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/services/web_view/web_view_controller.h"
#include "app/services/web_view/web_view_native_channel.h"
#include "base/future.h"

namespace vv {

enum class WebViewMediaPauseOutcome { paused, stillPlaying, unverified, failed };

// The outcome from the pause script's count of media still playing and the native answer
// ("playing", "paused" or none).
WebViewMediaPauseOutcome webViewMediaPauseOutcome(std::optional<int> stillPlayingCount,
                                                  const std::optional<std::string>& nativeAnswer);

class PlatformWebViewMediaController {
 public:
  static PlatformWebViewMediaController& instance();

  static constexpr std::chrono::milliseconds kTimeLimit{3000};
  // The script returns the number of media elements still playing after pausing them all.
  static constexpr const char* kPauseScript =
      "(() => { const media = Array.from(document.querySelectorAll('video, audio'));"
      " media.forEach(m => { try { m.pause(); } catch (e) {} });"
      " return media.filter(m => !m.paused && !m.ended).length; })()";

  explicit PlatformWebViewMediaController(
      std::unique_ptr<WebViewNativeChannel> channel =
          std::make_unique<WebViewNativeChannel>("velvarine/web_view_media"));

  // Never fails.
  Future<WebViewMediaPauseOutcome> pauseAllMedia(std::shared_ptr<WebViewController> webView);
  Future<Unit> resume(std::shared_ptr<WebViewController> webView);

  // The log service's `log` by default.
  std::function<void(const std::string& message, std::optional<std::string> stackTrace)> logger;

 private:
  // Starts `operation` once the previous operation for `webView` has ended, however it ended.
  template <class T>
  Future<T> _runInOrder(const std::shared_ptr<WebViewController>& webView,
                        std::function<Future<T>()> operation);
  Future<std::optional<int>> _runPauseScript(WebViewController& webView);
  Future<std::optional<std::string>> _pauseNatively(WebViewController& webView);

  std::unique_ptr<WebViewNativeChannel> channel_;
  // The last operation queued for each web view; entries of web views gone are dropped.
  std::map<const WebViewController*, std::pair<std::weak_ptr<WebViewController>, Future<Unit>>>
      lastOperation_;
};

}  // namespace vv
