/*
 * Fetches the release record as text, parses it on a worker and compares it with the running
 * version and build. findNewerRelease chains the steps: package information, fetch under a time
 * limit, parsing, comparison; an error in one of them skips the rest and ends as a log line and no
 * release. The fetch and the package loader are replaceable functions, filled with defaults in the
 * constructor. Skipping a release stores its label in the preferences and does not change what
 * findNewerRelease returns.
 */
#include "app/services/update_check/update_check_service.h"

#include <charconv>
#include <memory>

#include "app/models/preference_keys.h"
#include "app/platform/background.h"
#include "app/platform/bounded_json.h"
#include "app/platform/http/download_host.h"
#include "app/platform/http/format_exception.h"
#include "app/platform/http/http_client.h"
#include "app/platform/http/ok_status_gate.h"
#include "app/platform/http/utf8.h"
#include "app/services/log/debug_print.h"
#include "base/error_text.h"

namespace vv {

namespace {
// Bounds both the connection and the whole request in the default fetch; the service's own
// fetchTimeout runs separately.
constexpr std::chrono::milliseconds kNetworkTimeout{15000};

// The whole text must be a decimal integer that fits 64 bits; empty text, trailing characters or
// an overflow count as build 0. So "27" gives 27, but "27a" gives 0.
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
  // Only excessive depth is refused here; other malformed text goes on to the parse.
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
    : preferences_(preferences),
      fetch_(std::move(fetch)),
      packageInfoLoader_(std::move(packageInfoLoader)),
      releaseAddress_(std::move(releaseAddress)),
      scheduler_(scheduler) {
  if (!fetch_) {
    // The lambda holds a bare this to reach the service's scheduler, so the service must outlive a
    // running fetch.
    fetch_ = [this](const std::string& address) { return _defaultFetch(address, {}, &scheduler_); };
  }
  if (!packageInfoLoader_) {
    packageInfoLoader_ = [] { return Future<PackageInfo>::ready(PackageInfo::current()); };
  }
  if (releaseAddress_.empty()) releaseAddress_ = downloadHostBaseUrl() + "/latest.json";
}

// Compares whole labels, version and build together: after skipping "1.4.0 (27)", "1.4.0 (28)" is
// not skipped.
bool UpdateCheckService::isSkipped(const AppRelease& release) const {
  return preferences_.getString(PreferenceKeys::updateCheckSkippedRelease) == release.label();
}

Future<Unit> UpdateCheckService::skip(const AppRelease& release) {
  return preferences_.setString(PreferenceKeys::updateCheckSkippedRelease, release.label());
}

// Races the fetch against a timer over one shared promise. The time-out does not stop the fetch,
// which may still settle the promise later, so the first outcome has to stand.
Future<std::string> UpdateCheckService::fetchWithTimeout() {
  Promise<std::string> promise;
  // Started before the fetch is called, so time spent inside that call counts towards the limit.
  auto timer = std::make_shared<TimerHandle>(scheduler_.postDelayed(fetchTimeout, [promise, this] {
    promise.reject(std::make_exception_ptr(
        HttpException(HttpErrorKind::timeout,
                      "No release record within " + std::to_string(fetchTimeout.count()) + " ms",
                      releaseAddress_, HttpTimeoutPhase::total)));
  }));
  Future<std::string> fetching;
  try {
    fetching = fetch_(releaseAddress_);
  } catch (...) {
    // A fetch that throws instead of returning a future becomes a failed one, so the timer is
    // still cancelled below and the error takes the usual path.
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
  using Answer = std::optional<AppRelease>;
  auto checked = attempt<PackageInfo>([this] { return packageInfoLoader_(); })
                     .chain([this](const PackageInfo& running) {
                       return fetchWithTimeout()
                           .chain([this](const std::string& body) {
                             return runInBackground([body] { return parseReleaseRecord(body); },
                                                    scheduler_);
                           })
                           .chain([this, running](const AppRelease& release) {
                             // The package information is captured by value, because the
                             // comparison runs after the fetch, when the callback that received it
                             // has returned.
                             return Future<Answer>::ready(releaseIfNewer(release, running));
                           });
                     });
  // Success passes through unchanged. An error becomes none, so a caller cannot tell a failed
  // check from an up-to-date application; only the log line differs.
  return checked.chain([](const Answer& newer) { return Future<Answer>::ready(newer); },
                       [](std::exception_ptr error) {
                         printUpdateCheck("check failed: " + errorText(error));
                         return Future<Answer>::ready(std::nullopt);
                       });
}

std::optional<AppRelease> UpdateCheckService::releaseIfNewer(const AppRelease& release,
                                                     const PackageInfo& running) const {
  const int64_t runningBuild = parseBuildNumber(running.buildNumber);
  if (release.isNewerThan(running.version, runningBuild)) {
    // A skipped release is still returned; the skip shows only in the log, and the caller has to
    // ask isSkipped itself.
    printUpdateCheck(release.label() + " is available" +
                     (isSkipped(release) ? ", skipped by the user" : "") + ".");
    return release;
  }
  printUpdateCheck(running.version + " (" + std::to_string(runningBuild) +
                   ") is up to date (latest: " + release.label() + ").");
  return std::nullopt;
}

Future<std::string> UpdateCheckService::_defaultFetch(std::string address,
                                                      HttpClientOptions options,
                                                      Scheduler* scheduler) {
  // The lambda captures the parameters by reference, which holds only while it runs before this
  // function returns; the callbacks inside it copy what they need later.
  return attempt<std::string>([&] {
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
    return exchange->response()
        .chain([exchange, address](const HttpResponseHead& head) {
          // Checked before waiting for the body, so a wrong status is reported by its code. Other
          // success codes fail too: 204 gives "status 204".
          if (head.status != 200) {
            throw HttpException(HttpErrorKind::protocol, "status " + std::to_string(head.status),
                                address);
          }
          return exchange->completion();
        })
        .chain([body](const Unit&) { return Future<std::string>::ready(body->body()); })
        .finally([client] { client->close(/*force=*/true); });
  });
}

}  // namespace vv
