#pragma once
// The plain values of an HTTP exchange: what to ask for, what came back, where the body goes.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vv {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// Settings of a client, applied to every request it sends.
struct HttpClientOptions {
  std::chrono::milliseconds connectionTimeout{15000};
  // A PEM file of certificates to trust instead of the system's (tests trust their own).
  std::string caFile;
  // Largest body chunk handed to a sink at once.
  size_t bufferSize = 256 * 1024;
  // Most bytes of response heads (status lines and header lines of every response, redirects
  // included) one exchange accepts. Real heads take a few KiB; an endless one would fill memory.
  size_t maxHeadBytes = 64 * 1024;
};

// A body slower than `bytesPerSecond` on average over a whole `period` is given up.
struct HttpLowSpeedLimit {
  int64_t bytesPerSecond = 0;
  std::chrono::milliseconds period{0};
};

// One GET request. Each limit is off when absent.
struct HttpRequest {
  std::string url;
  HttpHeaders headers;  // sent as given; a name given here replaces the client's default header
  int maxRedirects = 5;
  std::optional<std::chrono::milliseconds> responseTimeout;  // start until the final response head
  std::optional<std::chrono::milliseconds> inactivityTimeout;  // longest gap in the body
  std::optional<std::chrono::milliseconds> bodyTimeout;        // response head until the body's end
  std::optional<std::chrono::milliseconds> totalTimeout;       // start until the body's end
  std::optional<HttpLowSpeedLimit> lowSpeedLimit;              // a body that trickles
  std::optional<size_t> maxBodyBytes;  // a longer body (or a longer announced one) fails
};

// Status line and headers of the final response (after redirects).
struct HttpResponseHead {
  int status = 0;
  std::string url;      // the address that answered
  HttpHeaders headers;  // names in lower case, in arrival order

  std::optional<std::string> header(const std::string& lowerCaseName) const {
    for (const auto& [name, value] : headers) {
      if (name == lowerCaseName) return value;
    }
    return std::nullopt;
  }
};

// Receives the response of one exchange. Every call runs on the exchange's worker thread, never on
// the UI thread, so a sink may write files and hash without blocking the user interface. Calls
// never overlap. An exception thrown by a call fails the exchange with that exception.
class HttpBodySink {
 public:
  virtual ~HttpBodySink() = default;
  // The final response head. Returning false ends the exchange without reading the body.
  virtual bool onResponse(const HttpResponseHead& head) {
    (void)head;
    return true;
  }
  // The next piece of the body. Returning false ends the exchange without reading the rest.
  virtual bool onData(const char* data, size_t size) = 0;
  // The exchange ended without error (the body was read, or a call above declined the rest).
  virtual void onEnd() {}
};

// Keeps the body in memory (small documents only: manifests, release records).
class StringBodySink : public HttpBodySink {
 public:
  bool onData(const char* data, size_t size) override {
    body_.append(data, size);
    return true;
  }
  // Read only after the exchange has completed.
  const std::string& body() const { return body_; }

 private:
  std::string body_;
};

}  // namespace vv
