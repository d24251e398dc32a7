#pragma once
// Errors of HTTP exchanges, classified the way callers react to them: the network could not be
// reached (socket), the secure connection could not be established or verified (tls), nothing
// arrived in time (timeout), the server spoke HTTP badly or sent us where we may not go (protocol),
// the request was aborted.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace vv {

enum class HttpErrorKind { socket, tls, timeout, protocol, aborted, other };

// Which limit a time-out hit.
enum class HttpTimeoutPhase {
  none,        // not a time-out
  connect,     // establishing the connection
  response,    // waiting for the response head
  inactivity,  // no body data for too long
  body,        // the whole body took too long
  total,       // the whole exchange took too long
  lowSpeed,    // the body arrived too slowly for too long
};

class HttpException : public std::runtime_error {
 public:
  // `what()` is the message, followed by ", uri = " and the address when there is one.
  HttpException(HttpErrorKind kind, const std::string& message, const std::string& url = {},
                HttpTimeoutPhase phase = HttpTimeoutPhase::none);

  HttpErrorKind kind() const { return kind_; }
  const std::string& message() const { return message_; }
  const std::string& url() const { return url_; }
  HttpTimeoutPhase timeoutPhase() const { return phase_; }

 private:
  HttpErrorKind kind_;
  std::string message_;
  std::string url_;
  HttpTimeoutPhase phase_;
};

// A redirect the address rules refuse (plain HTTP away from this machine, another scheme, an
// address that does not resolve). A protocol error: the secure connection itself was sound.
class HttpRedirectRefused : public HttpException {
 public:
  // `target` names the refused hop by scheme and host only: its path and query may carry what a
  // log must not keep. `url` is the address that answered with the redirect.
  HttpRedirectRefused(const std::string& message, std::string target, const std::string& url);

  const std::string& target() const { return target_; }

 private:
  std::string target_;
};

// A response head or body beyond the size the client or the request allows; reading stopped at
// the limit. A protocol error: no well-behaved server sends it.
class HttpResponseTooLarge : public HttpException {
 public:
  enum class Part { head, body };
  HttpResponseTooLarge(Part part, size_t limit, const std::string& url);

  Part part() const { return part_; }
  size_t limit() const { return limit_; }

 private:
  Part part_;
  size_t limit_;
};

// A time-out with the caller's own wording ("PDF request timed out.").
inline HttpException httpTimeout(const std::string& message, HttpTimeoutPhase phase,
                                 const std::string& url = {}) {
  return HttpException(HttpErrorKind::timeout, message, url, phase);
}

}  // namespace vv
