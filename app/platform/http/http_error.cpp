/*
 * Builds the exceptions' texts: the base constructor joins message and address for what() but
 * stores them separately, so message() stays free of the address. Both derived errors fix the kind
 * to protocol.
 */
#include "app/platform/http/http_error.h"

#include <utility>

namespace vv {

namespace {
std::string describe(const std::string& message, const std::string& url) {
  return url.empty() ? message : message + ", uri = " + url;
}
}  // namespace

HttpException::HttpException(HttpErrorKind kind, const std::string& message, const std::string& url,
                             HttpTimeoutPhase phase)
    : std::runtime_error(describe(message, url)),
      kind_(kind),
      message_(message),
      url_(url),
      phase_(phase) {}

HttpRedirectRefused::HttpRedirectRefused(const std::string& message, std::string target,
                                         const std::string& url)
    : HttpException(HttpErrorKind::protocol, message, url), target_(std::move(target)) {}

// The text is composed from part and limit: head with 100 gives "Response head larger than 100
// bytes", followed by the address if there is one.
HttpResponseTooLarge::HttpResponseTooLarge(Part part, size_t limit, const std::string& url)
    : HttpException(HttpErrorKind::protocol,
                    std::string(part == Part::head ? "Response head" : "Response body") +
                        " larger than " + std::to_string(limit) + " bytes",
                    url),
      part_(part),
      limit_(limit) {}

}  // namespace vv
