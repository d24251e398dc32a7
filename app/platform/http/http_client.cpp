/*
 * Gates requests before any worker starts: a closed client or a refused address yields an already
 * failed exchange, and the rest are started and remembered by weak link for close().
 */
#include "app/platform/http/http_client.h"

#include <algorithm>

#include "app/platform/http/url_policy.h"

namespace vv {

HttpClient::HttpClient(HttpClientOptions options, Scheduler& scheduler)
    : options_(std::move(options)), scheduler_(scheduler) {}

std::shared_ptr<HttpExchange> HttpClient::send(HttpRequest request,
                                               std::shared_ptr<HttpBodySink> sink) {
  if (closed_) {
    // Copied first, because the request is moved from in the same call that builds the error.
    auto url = request.url;
    return HttpExchange::failed(
        std::move(request),
        std::make_exception_ptr(HttpException(HttpErrorKind::other, "Client is closed", url)),
        scheduler_);
  }
  if (auto violation = urlPolicyViolation(request.url)) {
    auto url = request.url;
    return HttpExchange::failed(
        std::move(request),
        std::make_exception_ptr(HttpException(HttpErrorKind::tls, *violation, url)), scheduler_);
  }
  // Dropping dead and finished links on each send keeps the list from growing with the number of
  // requests made.
  std::erase_if(running_, [](const auto& weak) {
    auto exchange = weak.lock();
    return !exchange || exchange->isFinished();
  });
  auto exchange = HttpExchange::start(options_, std::move(request), std::move(sink), scheduler_);
  running_.push_back(exchange);
  return exchange;
}

void HttpClient::close(bool force) {
  closed_ = true;
  if (!force) return;
  for (auto& weak : running_) {
    if (auto exchange = weak.lock()) exchange->abort();
  }
  running_.clear();
}

}  // namespace vv
