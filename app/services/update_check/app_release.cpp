/*
 * Reads a release description from JSON and decides whether it is newer than the running program.
 * fromJson rejects a payload whose version parseVersion cannot read, so for a release made there
 * isNewerThan can fail to parse the running version alone. In that case it answers false.
 */
#include "app/services/update_check/app_release.h"

#include <charconv>

#include "app/platform/http/format_exception.h"
#include "velvarine/build_config.h"

namespace vv {

namespace {
// A decimal integer with an optional sign, nothing else.
std::optional<int64_t> parseInteger(std::string_view text) {
  // std::from_chars accepts a minus but no plus, so the plus is taken off first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}
}  // namespace

std::string AppRelease::label() const {
  return version + " (" + std::to_string(build) + ")";
}

AppRelease AppRelease::fromJson(const nlohmann::json& json) {
  const auto invalid = [] { return FormatException("Invalid latest-release payload."); };
  if (!json.is_object()) throw invalid();
  const auto version = json.find("version");
  const auto build = json.find("build");
  if (version == json.end() || !version->is_string()) throw invalid();
  if (build == json.end() || !build->is_number_integer()) throw invalid();
  // A larger value, such as 9223372036854775808, would not fit the signed build number and would
  // turn negative on conversion.
  if (build->is_number_unsigned() &&
      build->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    throw invalid();
  }
  if (!parseVersion(version->get<std::string>())) throw invalid();
  const auto page = json.find("downloadPage");
  return {version->get<std::string>(), build->get<int64_t>(),
          page != json.end() && page->is_string() ? page->get<std::string>()
                                                  : std::string(VELVARINE_WEB_SITE)};
}

std::optional<std::array<int64_t, 3>> AppRelease::parseVersion(const std::string& text) {
  std::array<int64_t, 3> parts{};
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t dot = text.find('.', start);
    const bool last = i == 2;
    if (last != (dot == std::string::npos)) return std::nullopt;  // not exactly three parts
    const auto part =
        parseInteger(std::string_view(text).substr(start, last ? std::string::npos : dot - start));
    if (!part || *part < 0) return std::nullopt;
    parts[i] = *part;
    start = dot + 1;
  }
  return parts;
}

bool AppRelease::isNewerThan(const std::string& runningVersion, int64_t runningBuild) const {
  const auto mine = parseVersion(version);
  const auto running = parseVersion(runningVersion);
  if (!mine || !running) return false;
  for (int i = 0; i < 3; ++i) {
    // The first differing part decides, compared as numbers: 1.10.0 beats 1.9.5 because 10 > 9.
    // The build counts when all three are equal.
    if ((*mine)[i] != (*running)[i]) return (*mine)[i] > (*running)[i];
  }
  return runningBuild < build;
}

}  // namespace vv
