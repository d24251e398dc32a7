/*
 * Converts between the preference variant and JSON, picking the JSON type from the held
 * alternative and the alternative from the JSON type.
 */
#include "app/platform/preference_json.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace vv {

nlohmann::json preferenceToJson(const PreferenceValue& value) {
  return std::visit(
      [](const auto& v) -> nlohmann::json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, double>) {
          // nlohmann::json would write NaN or infinity as null, losing the value silently, so it
          // is refused here.
          if (!std::isfinite(v))
            throw std::invalid_argument("A preference cannot hold a number that is not finite");
        }
        return nlohmann::json(v);
      },
      value);
}

std::optional<PreferenceValue> preferenceFromJson(const nlohmann::json& json) {
  switch (json.type()) {
    case nlohmann::json::value_t::string:
      return json.get<std::string>();
    case nlohmann::json::value_t::boolean:
      return json.get<bool>();
    case nlohmann::json::value_t::number_integer:
      return json.get<int64_t>();
    case nlohmann::json::value_t::number_unsigned: {
      const auto u = json.get<uint64_t>();
      // The parser stores non-negative integers as unsigned, so a plain 5 arrives here too.
      // 9223372036854775807 still fits int64_t; one more gives none instead of wrapping negative.
      if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
      return static_cast<int64_t>(u);
    }
    case nlohmann::json::value_t::number_float:
      return json.get<double>();
    case nlohmann::json::value_t::array: {
      std::vector<std::string> list;
      for (const auto& item : json) {
        // One item of another type rejects the whole list; an empty array reads as an empty list.
        if (!item.is_string()) return std::nullopt;
        list.push_back(item.get<std::string>());
      }
      return list;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace vv
