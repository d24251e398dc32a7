// The bounded JSON reading (app/platform/bounded_json.h) against nlohmann's own verdict on the
// same text, at the depths the program uses and around them.

#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "app/platform/bounded_json.h"
#include "base/utf8.h"
#include "fuzz/fuzz_support.h"

namespace {

using Json = nlohmann::json;
using vv::JsonShape;

// The deepest nesting of arrays and objects, counted over the events of valid text without
// building a value (the text may be nested far deeper than a value could be copied).
class NestingDepth {
 public:
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(Json::number_integer_t) { return true; }
  bool number_unsigned(Json::number_unsigned_t) { return true; }
  bool number_float(Json::number_float_t, const std::string&) { return true; }
  bool string(std::string&) { return true; }
  bool binary(Json::binary_t&) { return true; }
  bool key(std::string&) { return true; }
  bool start_object(std::size_t) { return open(); }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

  int deepest() const { return deepest_; }

 private:
  bool open() {
    deepest_ = std::max(deepest_, ++depth_);
    return true;
  }
  bool close() {
    --depth_;
    return true;
  }
  int depth_ = 0;
  int deepest_ = 0;
};

template <class J>
void checkAtDepth(const std::string& text, int maxDepth, bool valid, int nesting) {
  const JsonShape shape = vv::jsonShapeOf(text, maxDepth);
  if (valid) {
    VV_FUZZ_CHECK(shape == (nesting <= maxDepth ? JsonShape::wellFormed : JsonShape::tooDeep));
  } else {
    // Which of the two comes first depends on where the text breaks.
    VV_FUZZ_CHECK(shape != JsonShape::wellFormed);
  }

  JsonShape reported = JsonShape::wellFormed;
  const auto value = vv::parseBoundedJson<J>(text, maxDepth, &reported);
  VV_FUZZ_CHECK(reported == shape);
  VV_FUZZ_CHECK(value.has_value() == (shape == JsonShape::wellFormed));
  if (!value) return;
  VV_FUZZ_CHECK(*value == J::parse(text));

  // What the program writes back must read back the same, within the same bound.
  const std::string written = value->dump();
  const auto reread = vv::parseBoundedJson<J>(written, maxDepth);
  VV_FUZZ_CHECK(reread.has_value());
  VV_FUZZ_CHECK(*reread == *value);
  VV_FUZZ_CHECK(value->dump(2) == reread->dump(2));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(vv::fuzz::asText(data, size));

  const bool valid = Json::accept(text);
  NestingDepth counter;
  if (valid) VV_FUZZ_CHECK(Json::sax_parse(text, &counter));
  // Without a ceiling only the syntax counts.
  VV_FUZZ_CHECK(vv::jsonShapeOf(text, INT_MAX) ==
                (valid ? JsonShape::wellFormed : JsonShape::malformed));
  // JSON text is UTF-8; the program's own check must agree. The reader ends the text at a NUL.
  if (valid) VV_FUZZ_CHECK(vv::isWellFormedUtf8(text.substr(0, text.find('\0'))));

  // The ceilings of the manifest and release record (16), the preferences and stored shortcuts
  // (8), and the edges.
  for (int maxDepth : {0, 1, 2, 8, 16}) {
    checkAtDepth<Json>(text, maxDepth, valid, counter.deepest());
  }
  checkAtDepth<nlohmann::ordered_json>(text, 8, valid, counter.deepest());
  return 0;
}
