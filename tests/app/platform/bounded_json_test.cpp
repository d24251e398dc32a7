/*
 * Checks a JSON reader that takes a limit on nesting and tells three outcomes apart: well formed,
 * malformed and too deep. Each text goes through the shape check alone and through the parser,
 * which must agree, and an accepted text must give the same value as the plain library parser. A
 * second test asks for another JSON type.
 */
#include "app/platform/bounded_json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vv {
namespace {

// Builds nested empty arrays: arrays(3) is "[[[]]]".
std::string arrays(size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(BoundedJson, NestingBeyondTheLimitIsRefusedBeforeAnythingIsBuilt) {
  struct Case {
    std::string text;
    JsonShape shape;
  };
  // All cases run with a limit of 4, so arrays(4) is the deepest accepted and arrays(5) the first
  // refused.
  const std::vector<Case> cases = {
      {"{}", JsonShape::wellFormed},
      {"7", JsonShape::wellFormed},
      {arrays(4), JsonShape::wellFormed},
      {R"({"a":{"b":[1,{"c":2}]}})", JsonShape::wellFormed},  // four levels
      {arrays(5), JsonShape::tooDeep},
      {R"({"a":{"b":[1,{"c":[]}]}})", JsonShape::tooDeep},
      {R"([[[],[]],[[],[]]])", JsonShape::wellFormed},  // breadth is not depth
      {"", JsonShape::malformed},
      {"{\"a\":", JsonShape::malformed},
      {"{} {}", JsonShape::malformed},
      {arrays(3) + "x", JsonShape::malformed},
      // The first level too deep ends the reading: what follows is never looked at.
      {std::string(5, '[') + "not json at all", JsonShape::tooDeep},
      {std::string(2'000'000, '[') + std::string(2'000'000, ']'), JsonShape::tooDeep},
  };
  for (const auto& c : cases) {
    // Cut to 40 characters, since one case is four million characters long and would flood the
    // output of a failure.
    SCOPED_TRACE(c.text.substr(0, 40));
    EXPECT_EQ(jsonShapeOf(c.text, 4), c.shape);
    // Starts as wellFormed, so the refused cases pass only if the parser really writes the shape.
    JsonShape shape = JsonShape::wellFormed;
    const auto parsed = parseBoundedJson(c.text, 4, &shape);
    EXPECT_EQ(shape, c.shape);
    EXPECT_EQ(parsed.has_value(), c.shape == JsonShape::wellFormed);
    if (parsed) {
      EXPECT_EQ(*parsed, nlohmann::json::parse(c.text));
    }
  }
}

TEST(BoundedJson, ParsesIntoTheRequestedJsonType) {
  const auto ordered = parseBoundedJson<nlohmann::ordered_json>(R"({"z":1,"a":2})", 2);
  ASSERT_TRUE(ordered);
  EXPECT_EQ(ordered->begin().key(), "z");  // insertion order kept
}

}  // namespace
}  // namespace vv
