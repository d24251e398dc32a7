#pragma once
// The program's HTTP client: GET requests over libcurl, each on a worker thread, with results on
// the UI thread. Use it from the UI thread; `HttpExchange::abort` may come from anywhere.
//
// The client owns nothing but its settings and weak links to the exchanges it started, so that a
// forced close can abort them. Each exchange keeps itself alive until its worker is done.

#include <memory>
#include <vector>

#include "app/platform/http/http_exchange.h"
#include "app/platform/http/http_types.h"
#include "base/scheduler.h"

namespace vv {

class HttpClient {
 public:
  explicit HttpClient(HttpClientOptions options = {}, Scheduler& scheduler = Scheduler::instance());
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Settings for requests sent from now on.
  HttpClientOptions& options() { return options_; }

  // Starts a GET request; the body goes to `sink`. An address the rules refuse (plain HTTP to
  // another machine, not http(s) at all) or a closed client gives an exchange that has already
  // failed: with a `tls` error for a refused address, `other` for a closed client.
  std::shared_ptr<HttpExchange> send(HttpRequest request, std::shared_ptr<HttpBodySink> sink);

  // No more requests; `force` also aborts the ones running.
  void close(bool force = false);
  bool isClosed() const { return closed_; }

 private:
  HttpClientOptions options_;
  Scheduler& scheduler_;
  bool closed_ = false;
  std::vector<std::weak_ptr<HttpExchange>> running_;
};

}  // namespace vv
