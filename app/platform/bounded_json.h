#pragma once
// JSON read from files and the network, with a ceiling on nesting. The parser keeps its own
// stack, but copying, comparing and writing a value recurse once per level: a small document
// nested a million levels deep would exhaust the stack later, far from where it was read. The
// nesting is checked by a first pass over the events of the text, which stops at the first level
// too deep, before any value is built.

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace vv {

enum class JsonShape {
  wellFormed,  // one JSON value, nested no deeper than allowed
  malformed,   // not JSON at all
  tooDeep,     // JSON, but with arrays or objects nested deeper than allowed
};

// How `text` reads as JSON when at most `maxDepth` arrays and objects may enclose each other.
// Stops at the first syntax error or the first level too deep.
JsonShape jsonShapeOf(std::string_view text, int maxDepth);

// `text` parsed, or none when it is malformed or nested deeper than `maxDepth` (then `shape`,
// when given, says which).
template <class Json = nlohmann::json>
std::optional<Json> parseBoundedJson(std::string_view text, int maxDepth,
                                     JsonShape* shape = nullptr) {
  const JsonShape found = jsonShapeOf(text, maxDepth);
  if (shape) *shape = found;
  if (found != JsonShape::wellFormed) return std::nullopt;
  Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) {
    if (shape) *shape = JsonShape::malformed;
    return std::nullopt;
  }
  return value;
}

}  // namespace vv
