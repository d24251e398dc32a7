/*
 * Sends requests through one client made on demand and remembers the latest exchange so that it
 * can be aborted. The open method puts a status gate in front of the caller's sink, and whenOk
 * turns the response head into success or the caller's error. After an abort the next open makes a
 * new client.
 */
#include "app/services/pdf_download/pdf_download_connection.h"

#include <string>

#include "app/platform/http/ok_status_gate.h"
#include "app/services/pdf_download/pdf_download_log.h"

namespace vv {

PdfDownloadConnection::PdfDownloadConnection(
    std::function<std::unique_ptr<HttpClient>()> httpClientFactory,
    std::chrono::milliseconds networkTimeout)
    : httpClientFactory_(std::move(httpClientFactory)), networkTimeout_(networkTimeout) {}

PdfDownloadConnection::~PdfDownloadConnection() {
  if (_activeRequest) _activeRequest->abort();
}

std::shared_ptr<HttpExchange> PdfDownloadConnection::open(HttpRequest request,
                                                          std::shared_ptr<HttpBodySink> sink) {
  auto gate = std::make_shared<OkStatusGate>(std::move(sink));
  request.responseTimeout = networkTimeout_;
  if (!_httpClient) {
    _httpClient = httpClientFactory_();
    _httpClient->options().connectionTimeout = networkTimeout_;
  }
  request.maxRedirects = 5;
  request.headers.insert(request.headers.begin(), {"accept", "application/json, */*"});
  _activeRequest = _httpClient->send(std::move(request), std::move(gate));
  return _activeRequest;
}

Future<Unit> PdfDownloadConnection::whenOk(std::shared_ptr<HttpExchange> exchange,
                                           std::exception_ptr badStatusError) {
  // The callback shares ownership of the exchange but holds the connection by plain pointer, so
  // the connection must still exist when the head arrives.
  return exchange->response().chain([this, exchange,
                                     badStatusError](const HttpResponseHead& head) {
    if (head.status == 200) return readyUnit();
    // From here on an abort reaches the refused exchange only by closing the client.
    _activeRequest.reset();
    logPdfDownloadError("request failed for " + exchange->url() + " with status " +
                        std::to_string(head.status));
    // The worker may still be reading the refused answer; the error waits for its end.
    Promise<Unit> failed;
    // The completion's own outcome is ignored: success and failure both end in the caller's error.
    exchange->completion().whenDone(
        [failed, badStatusError](const Future<Unit>&) { failed.reject(badStatusError); });
    return failed.future();
  });
}

void PdfDownloadConnection::abort() {
  if (_activeRequest) _activeRequest->abort();
  _activeRequest.reset();
  if (_httpClient) _httpClient->close(/*force=*/true);
  _httpClient.reset();
}

}  // namespace vv
