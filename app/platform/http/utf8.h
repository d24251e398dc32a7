#pragma once
// Strict UTF-8: response bodies are text only when every byte sequence is well-formed.

#include <string>
#include <string_view>

#include "app/platform/http/http_types.h"
#include "base/utf8.h"

namespace vv {

// `bytes` as text; throws FormatException when it is not well-formed UTF-8.
std::string decodeUtf8Strict(std::string bytes);

// Keeps the body in memory and checks at its end, on the transfer's worker, that it is
// well-formed UTF-8: `onEnd` throws FormatException otherwise, which fails the exchange. No scan
// of the body is left for the UI thread.
class Utf8BodySink : public StringBodySink {
 public:
  void onEnd() override;
};

}  // namespace vv
