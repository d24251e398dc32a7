// The release record of the update check: the record's text read the way the service reads it
// (bounded nesting, JSON, `AppRelease::fromJson`), the rules of a release, and the whole check of
// `UpdateCheckService` run on the same text, which must agree and log exactly one line.

#include <climits>
#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/platform/bounded_json.h"
#include "app/platform/http/format_exception.h"
#include "app/services/log/debug_print.h"
#include "app/services/update_check/app_release.h"
#include "app/services/update_check/update_check_service.h"
#include "base/manual_scheduler.h"
#include "fuzz/fuzz_support.h"
#include "velvarine/build_config.h"

namespace {

using Json = nlohmann::json;
using vv::AppRelease;
using vv::UpdateCheckService;

// The running program the check compares with.
const vv::PackageInfo kRunning{"Velvarine", "1.4.0", "27"};
constexpr int64_t kRunningBuild = 27;

// The release in a record's text, or none where the service reports a failure.
std::optional<AppRelease> releaseIn(const std::string& body) {
  if (vv::jsonShapeOf(body, UpdateCheckService::kMaxRecordDepth) == vv::JsonShape::tooDeep)
    return std::nullopt;
  Json json;
  try {
    json = Json::parse(body);
  } catch (const Json::exception&) {  // a syntax error, or a number beyond a double
    return std::nullopt;
  }
  if (!json.is_object()) return std::nullopt;
  std::optional<AppRelease> release;
  try {
    release = AppRelease::fromJson(json);
  } catch (const vv::FormatException&) {
    return std::nullopt;
  }
  const auto page = json.find("downloadPage");
  if (page == json.end() || !page->is_string())
    VV_FUZZ_CHECK(release->downloadPage == VELVARINE_WEB_SITE);
  return release;
}

void checkRelease(const AppRelease& release) {
  const auto parts = AppRelease::parseVersion(release.version);
  VV_FUZZ_CHECK(parts.has_value());
  VV_FUZZ_CHECK(release.label() == release.version + " (" + std::to_string(release.build) + ")");
  // Never newer than itself; newer than its own version one build earlier.
  VV_FUZZ_CHECK(!release.isNewerThan(release.version, release.build));
  if (release.build > INT64_MIN)
    VV_FUZZ_CHECK(release.isNewerThan(release.version, release.build - 1));
  // Written back as a record, it reads as the same release.
  const Json record = {{"version", release.version},
                       {"build", release.build},
                       {"downloadPage", release.downloadPage}};
  VV_FUZZ_CHECK(AppRelease::fromJson(Json::parse(record.dump())) == release);
}

// Versions: what parses is three non-negative numbers that print back to an equal version.
void checkVersionText(const std::string& text) {
  const auto parts = AppRelease::parseVersion(text);
  if (!parts) return;
  for (int64_t part : *parts) VV_FUZZ_CHECK(part >= 0);
  const std::string printed = std::to_string((*parts)[0]) + "." + std::to_string((*parts)[1]) +
                              "." + std::to_string((*parts)[2]);
  VV_FUZZ_CHECK(AppRelease::parseVersion(printed) == parts);
  const AppRelease release{text, 1, ""};
  VV_FUZZ_CHECK(!release.isNewerThan(printed, 1));
  VV_FUZZ_CHECK(release.isNewerThan(printed, 0));
}

struct ServiceOutcome {
  std::optional<AppRelease> newer;
  std::vector<std::string> lines;
};

// One for the whole run: a worker that has just handed its result over may still be inside the
// scheduler's `post` when the check ends.
vv::ManualScheduler& scheduler() {
  static auto* instance = new vv::ManualScheduler();
  return *instance;
}

// The service's whole check with `body` as the fetched record.
ServiceOutcome checkThroughService(const std::string& body) {
  vv::ManualScheduler& scheduler = ::scheduler();
  vv::MemoryPreferencesStore preferences;
  std::mutex mutex;
  ServiceOutcome outcome;
  vv::setDebugPrint([&](const std::string& message, std::optional<int>) {
    std::lock_guard lock(mutex);
    outcome.lines.push_back(message);
  });
  {
    UpdateCheckService service(
        preferences, [body](const std::string&) { return vv::Future<std::string>::ready(body); },
        [] { return vv::Future<vv::PackageInfo>::ready(kRunning); },
        "https://downloads.velvarine.example/latest.json", scheduler);
    auto done = service.findNewerRelease();
    VV_FUZZ_CHECK(scheduler.runUntil([&] { return done.isDone(); }));
    VV_FUZZ_CHECK(!done.hasError());
    outcome.newer = done.get();
  }
  vv::setDebugPrint({});
  // The time limit of the fetch is cancelled once it is over; this drops it.
  scheduler.advance(vv::Millis(0));
  VV_FUZZ_CHECK(scheduler.pendingTimers() == 0);
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(vv::fuzz::asText(data, size));
  const auto release = releaseIn(body);
  if (release) checkRelease(*release);
  if (body.size() <= 64) checkVersionText(body);

  const ServiceOutcome outcome = checkThroughService(body);
  const bool newer = release && release->isNewerThan(kRunning.version, kRunningBuild);
  VV_FUZZ_CHECK(outcome.newer == (newer ? release : std::nullopt));
  VV_FUZZ_CHECK(outcome.lines.size() == 1);
  const std::string& line = outcome.lines.front();
  if (!release) {
    VV_FUZZ_CHECK(line.rfind("[UpdateCheck] check failed: ", 0) == 0);
  } else if (newer) {
    VV_FUZZ_CHECK(line == "[UpdateCheck] " + release->label() + " is available.");
  } else {
    VV_FUZZ_CHECK(line ==
                  "[UpdateCheck] 1.4.0 (27) is up to date (latest: " + release->label() + ").");
  }
  return 0;
}
