#pragma once
// One published release of the application, as the release record on the download host names it.

#include <array>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace vv {

struct AppRelease {
  std::string version;  // major.minor.patch
  int64_t build = 0;
  std::string downloadPage;

  // "1.4.0 (27)"
  std::string label() const;

  bool operator==(const AppRelease&) const = default;

  // Requires "version" (a string that parses) and "build" (an integer); "downloadPage" falls back
  // to the product web site. Throws FormatException "Invalid latest-release payload.".
  static AppRelease fromJson(const nlohmann::json& json);

  // Three dot-separated non-negative integers, else none.
  static std::optional<std::array<int64_t, 3>> parseVersion(const std::string& text);

  // Compares major, minor and patch as numbers, then the build. A running version that does not
  // parse never sees a newer release.
  bool isNewerThan(const std::string& runningVersion, int64_t runningBuild) const;
};

}  // namespace vv

template <>
struct std::hash<vv::AppRelease> {
  size_t operator()(const vv::AppRelease& r) const noexcept {
    size_t h = std::hash<std::string>()(r.version);
    h = h * 31 + std::hash<int64_t>()(r.build);
    return h * 31 + std::hash<std::string>()(r.downloadPage);
  }
};
