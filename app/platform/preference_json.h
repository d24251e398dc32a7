#pragma once
// How preference values look in the store's JSON file: strings, arrays of strings, booleans,
// integers and fractional numbers, each kept as its own JSON type so that they read back exactly.

#include <nlohmann/json.hpp>
#include <optional>

#include "app/platform/preferences_store.h"

namespace vv {

// Throws std::invalid_argument for a number JSON cannot hold (NaN, infinity).
nlohmann::json preferenceToJson(const PreferenceValue& value);
// None for a JSON value that is not one of the five preference types.
std::optional<PreferenceValue> preferenceFromJson(const nlohmann::json& json);

}  // namespace vv
