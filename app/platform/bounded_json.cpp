/*
 * Runs nlohmann's event parser over the text with a handler that tracks depth and keeps no values.
 * A false return from the handler stops the parse, and the two flags record why.
 */
#include "app/platform/bounded_json.h"

#include <string>

namespace vv {

namespace {
// Counts open arrays and objects; declining an event ends the parse at once.
class DepthLimit {
 public:
  using Json = nlohmann::json;
  explicit DepthLimit(int maxDepth) : maxDepth_(maxDepth) {}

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
    malformed_ = true;
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  bool malformed() const { return malformed_; }

 private:
  bool open() {
    // With maxDepth 2, [[1]] reaches depth 2 and passes; the third bracket of [[[1]]] makes 3 and
    // stops the parse.
    if (++depth_ <= maxDepth_) return true;
    tooDeep_ = true;
    return false;
  }
  bool close() {
    --depth_;
    return true;
  }

  const int maxDepth_;
  int depth_ = 0;
  bool tooDeep_ = false;
  bool malformed_ = false;
};
}  // namespace

JsonShape jsonShapeOf(std::string_view text, int maxDepth) {
  DepthLimit limit(maxDepth);
  const bool complete = nlohmann::json::sax_parse(text, &limit);
  // Tested first, because both refusals make sax_parse return false. Text that goes too deep
  // before its first syntax error is therefore reported as tooDeep.
  if (limit.tooDeep()) return JsonShape::tooDeep;
  if (!complete || limit.malformed()) return JsonShape::malformed;
  return JsonShape::wellFormed;
}

}  // namespace vv
