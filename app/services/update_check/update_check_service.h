#pragma once
// Finds out whether a newer release has been published, from the release record on the download
// host, and remembers a release the user chose to skip. It never downloads or installs anything.
// Created once at start-up; used by the update notice. UI thread only; the fetch runs on a worker.
// The preferences store is borrowed and must outlive the service.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "app/platform/http/http_types.h"
#include "app/platform/package_info.h"
#include "app/platform/preferences_store.h"
#include "app/services/update_check/app_release.h"
#include "base/future.h"
#include "base/scheduler.h"

namespace vv {

class UpdateCheckService {
 public:
  // Takes the release record's address and gives the response body as text.
  using ReleaseFetch = std::function<Future<std::string>(const std::string& address)>;
  // Gives the running application's version and build number.
  using PackageInfoLoader = std::function<Future<PackageInfo>()>;

  // Empty functions and an empty address mean the defaults: `_defaultFetch`, the package
  // information of this build, and "/latest.json" on the download host.
  explicit UpdateCheckService(PreferencesStore& preferences, ReleaseFetch fetch = {},
                              PackageInfoLoader packageInfoLoader = {},
                              std::string releaseAddress = {},
                              Scheduler& scheduler = Scheduler::instance());

  // The published release when it is newer than the running one, else none. Never fails: every
  // failure ends in one "[UpdateCheck] check failed: " line. The record is parsed on a worker.
  Future<std::optional<AppRelease>> findNewerRelease();

  bool isSkipped(const AppRelease& release) const;
  // Remembers `release` as skipped, replacing any earlier one.
  Future<Unit> skip(const AppRelease& release);

  const std::string& releaseAddress() const { return releaseAddress_; }

  // The whole fetch must finish within this time.
  std::chrono::milliseconds fetchTimeout{15000};

  // A release record is a few hundred bytes; a larger answer is not one, and is not read on.
  static constexpr size_t kMaxRecordBytes = 64 * 1024;
  // The record is a flat object; deeper nesting is refused before it is parsed.
  static constexpr int kMaxRecordDepth = 16;

  // GET with "accept: application/json" and a 15 s connection time-out; a status other than 200
  // fails with an HTTP error "status <code>" carrying the address; a body beyond kMaxRecordBytes
  // fails with HttpResponseTooLarge; the body must be UTF-8 (checked on the transfer's worker).
  // The client is closed forcibly in every case. `options` let tests trust their own certificate.
  static Future<std::string> _defaultFetch(std::string address, HttpClientOptions options = {},
                                           Scheduler* scheduler = nullptr);

 private:
  Future<std::string> fetchWithTimeout();
  // The release when it is newer than `running`, with the line that says which it is.
  std::optional<AppRelease> releaseIfNewer(const AppRelease& release, const PackageInfo& running) const;

  PreferencesStore& preferences_;
  ReleaseFetch fetch_;
  PackageInfoLoader packageInfoLoader_;
  std::string releaseAddress_;
  Scheduler& scheduler_;
};

}  // namespace vv
