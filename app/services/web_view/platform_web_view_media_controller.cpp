/*
 * Pauses a web view's media in two steps, a script in the page and then a call to the native side,
 * and merges both answers into one outcome. Pauses and resumes of one web view share a queue kept
 * in lastOperation_, so a resume cannot overtake a pause asked for earlier. Queued operations hold
 * the web view weakly and look it up again when their turn comes.
 */
#include "app/services/web_view/platform_web_view_media_controller.h"

#include <charconv>

#include "app/services/log/app_log_service.h"
#include "base/error_text.h"
#include "base/scheduler.h"

namespace vv {

// A recognised native answer wins over the script: a count of 2 with "paused" gives paused.
// Without one, a count of 1 or more gives stillPlaying and a count of 0 only unverified, as the
// script alone does not prove silence. The outcome is failed when neither side answered.
WebViewMediaPauseOutcome webViewMediaPauseOutcome(std::optional<int> stillPlayingCount,
                                                  const std::optional<std::string>& nativeAnswer) {
  if (nativeAnswer == "playing") return WebViewMediaPauseOutcome::stillPlaying;
  if (nativeAnswer == "paused") return WebViewMediaPauseOutcome::paused;
  if (stillPlayingCount && *stillPlayingCount >= 1) return WebViewMediaPauseOutcome::stillPlaying;
  if (!stillPlayingCount && !nativeAnswer) return WebViewMediaPauseOutcome::failed;
  return WebViewMediaPauseOutcome::unverified;
}

PlatformWebViewMediaController& PlatformWebViewMediaController::instance() {
  static auto* controller = new PlatformWebViewMediaController();  // process-wide
  return *controller;
}

PlatformWebViewMediaController::PlatformWebViewMediaController(
    std::unique_ptr<WebViewNativeChannel> channel)
    : channel_(std::move(channel)) {
  // The logger is a public field that may be replaced or emptied, so the methods test it before
  // calling it.
  logger = [](const std::string& message, std::optional<std::string> stackTrace) {
    AppLogService::instance().log(message, std::move(stackTrace));
  };
}

// Each operation waits for the finished future of the one before and leaves its own for the next.
// The result carries the value or the error to the caller, while finished resolves in both cases,
// so a failed operation does not block the queue.
template <class T>
Future<T> PlatformWebViewMediaController::_runInOrder(
    const std::shared_ptr<WebViewController>& webView, std::function<Future<T>()> operation) {
  // Must come before the lookup: the map is keyed by address, and a new web view at a freed
  // address would otherwise wait for the old one's operation.
  std::erase_if(lastOperation_, [](const auto& entry) { return entry.second.first.expired(); });
  Future<Unit> previous = readyUnit();
  if (auto it = lastOperation_.find(webView.get()); it != lastOperation_.end()) {
    previous = it->second.second;
  }
  Promise<T> result;
  Promise<Unit> finished;
  // Stored before the operation can start, so anything queued from inside it for the same web view
  // lines up behind it.
  lastOperation_[webView.get()] = {webView, finished.future()};
  previous.whenDone([operation = std::move(operation), result, finished](const Future<Unit>&) {
    Future<T> running;
    try {
      running = operation();
    } catch (...) {
      running = Future<T>::failed(std::current_exception());
    }
    running.whenDone([result, finished](const Future<T>& done) {
      if (done.hasError()) {
        result.reject(done.error());
      } else {
        result.resolve(done.get());
      }
      finished.resolve(Unit{});
    });
  });
  return result.future();
}

Future<std::optional<int>> PlatformWebViewMediaController::_runPauseScript(
    WebViewController& webView) {
  Promise<std::optional<int>> promise;
  // A copy, so the callbacks use the logger that was set when the call began.
  auto log = logger;
  // Serves both a rejected future and a call that throws at once, so either is logged and gives
  // none.
  auto onError = [promise, log](std::exception_ptr error) {
    if (log) log("Unable to run the media pause script: " + errorText(error), std::nullopt);
    promise.resolve(std::nullopt);
  };
  try {
    webView.runJavaScriptReturningResult(kPauseScript)
        .then(
            [promise](const std::string& text) {
              int count = 0;
              // Reads the leading integer and ignores what follows: "2" and "2.0" both give 2,
              // while "null" gives none.
              auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
              promise.resolve(ec == std::errc() ? std::optional<int>(count) : std::nullopt);
            },
            onError);
  } catch (...) {
    onError(std::current_exception());
  }
  return promise.future();
}

Future<std::optional<std::string>> PlatformWebViewMediaController::_pauseNatively(
    WebViewController& webView) {
  Promise<std::optional<std::string>> promise;
  auto log = logger;
  try {
    channel_->invoke("pauseAllMedia", webView.nativeIdentifier())
        .then([promise](const std::optional<std::string>& answer) { promise.resolve(answer); },
              [promise, log](std::exception_ptr error) {
                if (log) log("Unable to pause media natively: " + errorText(error), std::nullopt);
                promise.resolve(std::nullopt);
              });
  } catch (...) {
    promise.resolve(std::nullopt);
  }
  // A native side that does not answer in time counts as no answer.
  if (!promise.isDone()) {
    // Started only when the call has not answered yet, and cancelled once the promise settles, so
    // a quick answer does not leave a timer waiting out the limit.
    auto timer = Scheduler::instance().postDelayed(kTimeLimit, [promise] { promise.resolve(std::nullopt); });
    promise.future().whenDone([timer](const auto&) mutable { timer.cancel(); });
  }
  return promise.future();
}

Future<WebViewMediaPauseOutcome> PlatformWebViewMediaController::pauseAllMedia(
    std::shared_ptr<WebViewController> webView) {
  if (!webView) return Future<WebViewMediaPauseOutcome>::ready(WebViewMediaPauseOutcome::failed);
  // A queued pause must not prolong the web view's life; one that is gone when its turn comes
  // gives failed.
  std::weak_ptr<WebViewController> weak = webView;
  auto operation = [this, weak]() -> Future<WebViewMediaPauseOutcome> {
    auto view = weak.lock();
    if (!view) return Future<WebViewMediaPauseOutcome>::ready(WebViewMediaPauseOutcome::failed);
    return _runPauseScript(*view).chain([this, weak](const std::optional<int>& count) {
      auto view = weak.lock();
      // If the web view went away during the script, the native step is left out and the count
      // alone decides: 0 gives unverified, none gives failed.
      auto native = view ? _pauseNatively(*view)
                         : Future<std::optional<std::string>>::ready(std::nullopt);
      return native.chain([count](const std::optional<std::string>& answer) {
        return Future<WebViewMediaPauseOutcome>::ready(webViewMediaPauseOutcome(count, answer));
      });
    });
  };
  auto result = _runInOrder<WebViewMediaPauseOutcome>(webView, operation);
  // Never fails.
  Promise<WebViewMediaPauseOutcome> safe;
  result.then([safe](const WebViewMediaPauseOutcome& o) { safe.resolve(o); },
              [safe](std::exception_ptr) { safe.resolve(WebViewMediaPauseOutcome::failed); });
  return safe.future();
}

// Works through the native side alone, without a script. The reply is ignored, so completion means
// the attempt ended, not that media is playing; an error thrown by the call is hidden by the
// second promise.
Future<Unit> PlatformWebViewMediaController::resume(std::shared_ptr<WebViewController> webView) {
  if (!webView) return readyUnit();
  std::weak_ptr<WebViewController> weak = webView;
  auto result = _runInOrder<Unit>(webView, [this, weak]() -> Future<Unit> {
    auto view = weak.lock();
    if (!view) return readyUnit();
    Promise<Unit> done;
    channel_->invoke("resumeMedia", view->nativeIdentifier())
        .whenDone([done](const Future<std::optional<std::string>>&) { done.resolve(Unit{}); });
    return done.future();
  });
  Promise<Unit> safe;
  result.whenDone([safe](const Future<Unit>&) { safe.resolve(Unit{}); });
  return safe.future();
}

}  // namespace vv
