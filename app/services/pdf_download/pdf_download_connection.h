#pragma once
// The HTTP side one book's requests share: a client, made when first needed and replaced after a
// time-out, and the request in flight, which a time-out or the end of the service aborts. UI
// thread only.

#include <chrono>
#include <exception>
#include <functional>
#include <memory>

#include "app/platform/http/http_client.h"
#include "base/future.h"

namespace vv {

class PdfDownloadConnection {
 public:
  PdfDownloadConnection(std::function<std::unique_ptr<HttpClient>()> httpClientFactory,
                        std::chrono::milliseconds networkTimeout);
  ~PdfDownloadConnection();  // aborts the request in flight
  PdfDownloadConnection(const PdfDownloadConnection&) = delete;
  PdfDownloadConnection& operator=(const PdfDownloadConnection&) = delete;

  // Sends `request` (at most 5 redirects, JSON preferred, `networkTimeout` for the answer), its
  // body going to `sink` only with status 200; it becomes the request in flight. May throw when
  // no client can be made.
  std::shared_ptr<HttpExchange> open(HttpRequest request, std::shared_ptr<HttpBodySink> sink);

  // Completes at the head of `exchange` when its status is 200. Any other status is logged, and
  // once the exchange has ended the future fails with `badStatusError`.
  Future<Unit> whenOk(std::shared_ptr<HttpExchange> exchange, std::exception_ptr badStatusError);

  // The request in flight is over.
  void release() { _activeRequest.reset(); }
  // Aborts the request in flight and drops the client with every exchange it still runs.
  void abort();

 private:
  std::function<std::unique_ptr<HttpClient>()> httpClientFactory_;
  const std::chrono::milliseconds networkTimeout_;
  std::unique_ptr<HttpClient> _httpClient;
  std::shared_ptr<HttpExchange> _activeRequest;
};

}  // namespace vv
