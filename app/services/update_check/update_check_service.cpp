#include "app/services/update_check/update_check_service.h"

#include <charconv>
#include <memory>

#include "app/models/preference_keys.h"
#include "app/platform/background.h"
#include "app/platform/bounded_json.h"
#include "base/error_text.h"
#include "app/platform/http/download_host.h"
#include "app/platform/http/format_exception.h"
#include "app/platform/http/future_coroutine.h"
#include "app/platform/http/http_client.h"
#include "app/platform/http/ok_status_gate.h"
#include "app/platform/http/utf8.h"
#include "app/services/log/debug_print.h"

namespace vv {

namespace {
constexpr std::chrono::milliseconds kNetworkTimeout{15000};

int64_t parseBuildNumber(const std::string& text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

void printUpdateCheck(const std::string& text) {
  debugPrint("[UpdateCheck] " + text);
}

// Blocking (a worker): the release in a record's text.
AppRelease parseReleaseRecord(const std::string& body) {
  if (jsonShapeOf(body, UpdateCheckService::kMaxRecordDepth) == JsonShape::tooDeep)
    throw FormatException("Invalid latest-release payload.");
  const auto json = nlohmann::json::parse(body);  // a syntax error names itself
  if (!json.is_object()) throw FormatException("Invalid latest-release payload.");
  return AppRelease::fromJson(json);
}
}  // namespace

UpdateCheckService::UpdateCheckService(PreferencesStore& preferences, ReleaseFetch fetch,
                                       PackageInfoLoader packageInfoLoader,
                                       std::string releaseAddress, Scheduler& scheduler)
    : _preferences(preferences),
      _fetch(std::move(fetch)),
      _packageInfoLoader(std::move(packageInfoLoader)),
      _releaseAddress(std::move(releaseAddress)),
      _scheduler(scheduler) {
  if (!_fetch) {
    _fetch = [this](const std::string& address) { return _defaultFetch(address, {}, &_scheduler); };
  }
  if (!_packageInfoLoader) {
    _packageInfoLoader = [] { return Future<PackageInfo>::ready(PackageInfo::current()); };
  }
  if (_releaseAddress.empty()) _releaseAddress = downloadHostBaseUrl() + "/latest.json";
}

bool UpdateCheckService::isSkipped(const AppRelease& release) const {
  return _preferences.getString(PreferenceKeys::updateCheckSkippedRelease) == release.label();
}

Future<Unit> UpdateCheckService::skip(const AppRelease& release) {
  return _preferences.setString(PreferenceKeys::updateCheckSkippedRelease, release.label());
}

Future<std::string> UpdateCheckService::_fetchWithTimeout() {
  Promise<std::string> promise;
  auto timer = std::make_shared<TimerHandle>(_scheduler.postDelayed(fetchTimeout, [promise, this] {
    promise.reject(std::make_exception_ptr(
        HttpException(HttpErrorKind::timeout,
                      "No release record within " + std::to_string(fetchTimeout.count()) + " ms",
                      _releaseAddress, HttpTimeoutPhase::total)));
  }));
  Future<std::string> fetching;
  try {
    fetching = _fetch(_releaseAddress);
  } catch (...) {
    fetching = Future<std::string>::failed(std::current_exception());
  }
  fetching.whenDone([promise, timer](const Future<std::string>& done) {
    timer->cancel();
    if (done.hasError()) {
      promise.reject(done.error());
    } else {
      promise.resolve(done.get());
    }
  });
  return promise.future();
}

Future<std::optional<AppRelease>> UpdateCheckService::findNewerRelease() {
  std::optional<AppRelease> newer;
  std::exception_ptr error;
  try {
    auto loading = _packageInfoLoader();
    const PackageInfo running = co_await loading;
    const int64_t runningBuild = parseBuildNumber(running.buildNumber);

    auto fetching = _fetchWithTimeout();
    const std::string body = co_await fetching;
    auto parsing = runInBackground([body] { return parseReleaseRecord(body); }, _scheduler);
    const AppRelease release = co_await parsing;

    if (release.isNewerThan(running.version, runningBuild)) {
      printUpdateCheck(release.label() + " is available" +
                       (isSkipped(release) ? ", skipped by the user" : "") + ".");
      newer = release;
    } else {
      printUpdateCheck(running.version + " (" + std::to_string(runningBuild) +
                       ") is up to date (latest: " + release.label() + ").");
    }
  } catch (...) {
    error = std::current_exception();
  }
  if (error) printUpdateCheck("check failed: " + errorText(error));
  co_return newer;
}

Future<std::string> UpdateCheckService::_defaultFetch(std::string address,
                                                      HttpClientOptions options,
                                                      Scheduler* scheduler) {
  options.connectionTimeout = kNetworkTimeout;
  auto client =
      std::make_shared<HttpClient>(options, scheduler ? *scheduler : Scheduler::instance());
  auto body = std::make_shared<Utf8BodySink>();
  HttpRequest request;
  request.url = address;
  request.headers = {{"accept", "application/json"}};
  request.maxBodyBytes = kMaxRecordBytes;
  // The caller bounds the whole fetch; this only keeps an abandoned transfer from lingering.
  request.totalTimeout = kNetworkTimeout;
  auto exchange = client->send(request, std::make_shared<OkStatusGate>(body));

  std::string text;
  std::exception_ptr error;
  try {
    auto response = exchange->response();
    const HttpResponseHead head = co_await response;
    if (head.status != 200) {
      throw HttpException(HttpErrorKind::protocol, "status " + std::to_string(head.status),
                          address);
    }
    auto completion = exchange->completion();
    co_await completion;
    text = body->body();
  } catch (...) {
    error = std::current_exception();
  }
  client->close(/*force=*/true);
  if (error) std::rethrow_exception(error);
  co_return text;
}

}  // namespace vv
