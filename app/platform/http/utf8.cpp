/*
 * Rejects malformed UTF-8 with a FormatException, for a string passed in whole or for a body
 * gathered by a sink.
 */
#include "app/platform/http/utf8.h"

#include "app/platform/http/format_exception.h"

namespace vv {

std::string decodeUtf8Strict(std::string bytes) {
  if (!isWellFormedUtf8(bytes))
    throw FormatException("Invalid UTF-8 byte sequence in response body");
  return bytes;
}

void Utf8BodySink::onEnd() {
  if (!isWellFormedUtf8(body()))
    throw FormatException("Invalid UTF-8 byte sequence in response body");
}

}  // namespace vv
