// PdfDownloadService: opening and sending requests, aborting, and the remote manifest.

#include <cctype>

#include "app/platform/background.h"
#include "app/platform/bounded_json.h"
#include "app/platform/http/future_coroutine.h"
#include "app/platform/http/ok_status_gate.h"
#include "app/platform/http/utf8.h"
#include "app/services/pdf_download/pdf_download_exception.h"
#include "app/services/pdf_download/pdf_download_log.h"
#include "app/services/pdf_download/pdf_download_service.h"

namespace vv {

namespace {
// After leading whitespace a '<' is enough, since no JSON text can begin with one. An empty or
// blank body is not taken for HTML and goes on to the JSON parser.
bool looksLikeHtml(const std::string& body) {
  size_t start = 0;
  while (start < body.size() && std::isspace(static_cast<unsigned char>(body[start]))) ++start;
  if (start < body.size() && body[start] == '<') return true;
  std::string head = body.substr(0, 9);
  for (auto& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return head == "<!doctype";
}

// A length of exactly 200 is returned whole; 201 is cut to 200 and marked with an ellipsis. The
// caller has checked the encoding before the text is measured and cut here.
std::string previewOf(const std::string& body) {
  if (utf8Length(body) <= 200) return body;
  return std::string(utf8Prefix(body, 200)) + "…";
}

// Timeouts of the client renamed to what the service reports: a silent body is a stream time-out,
// everything else the request's.
std::exception_ptr renameTimeout(std::exception_ptr error, const std::string& streamMessage) {
  // An exception_ptr does not show its type, so the error is rethrown and sorted by the catch
  // clauses. Whatever is not a timeout goes back as the same pointer.
  try {
    std::rethrow_exception(error);
  } catch (const HttpException& e) {
    if (e.kind() != HttpErrorKind::timeout) return error;
    const bool silentBody = e.timeoutPhase() == HttpTimeoutPhase::inactivity;
    // The phase is passed on, so later code can still tell which wait ran out.
    return std::make_exception_ptr(
        httpTimeout(silentBody ? streamMessage : "PDF request timed out.", e.timeoutPhase()));
  } catch (...) {
    return error;
  }
}

// An answer too large to be a manifest is a manifest problem, not a connection one.
std::exception_ptr manifestTooLarge(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpResponseTooLarge& e) {
    // Only an oversized body says something about the manifest; an excess in another part of the
    // response keeps its own error.
    if (e.part() != HttpResponseTooLarge::Part::body) return error;
    const std::string limit = std::to_string(e.limit()) + " bytes";
    logPdfDownloadError("manifest fetch failed: response was larger than " + limit);
    return std::make_exception_ptr(
        PdfManifestException("Manifest response was larger than " + limit + "."));
  } catch (...) {
    return error;
  }
}

// Blocking (a worker): the manifest a response body holds, checked as one from the network must
// be. Every problem is a PdfManifestException; those of the text are logged with a preview.
PdfDownloadManifest parseRemoteManifest(const std::string& body) {
  // The encoding comes first because the later messages quote the body; this one therefore carries
  // no preview.
  if (!isWellFormedUtf8(body)) {
    logPdfDownloadError("manifest parse failed: response was not valid UTF-8.");
    throw PdfManifestException("Manifest response was not valid UTF-8.");
  }
  const std::string preview = previewOf(body);
  // Tested before parsing so that a web page sent in place of the manifest is named as such and
  // not reported as malformed JSON.
  if (looksLikeHtml(body)) {
    logPdfDownloadError("manifest parse failed: response was HTML. Preview: " + preview);
    throw PdfManifestException("Manifest response was HTML instead of JSON. Preview: " + preview);
  }
  JsonShape shape = JsonShape::wellFormed;
  const auto json = parseBoundedJson(body, PdfDownloadService::kMaxManifestDepth, &shape);
  // A parse that gives no value without being malformed passes this test and is refused by the
  // next one with the general message.
  if (shape == JsonShape::malformed) {
    logPdfDownloadError("manifest parse failed: response was not valid JSON. Preview: " + preview);
    throw PdfManifestException("Manifest response was not valid JSON. Preview: " + preview);
  }
  if (!json || !json->is_object()) throw PdfManifestException("Invalid PDF manifest payload.");
  // Types are checked first, then values, so a returned manifest has met both sets of rules.
  const auto manifest = PdfDownloadManifest::fromJson(*json);
  manifest.checkPublished();
  return manifest;
}

// Waits for an exchange to end, whatever the outcome.
Future<Unit> settled(Future<Unit> completion) {
  // A failed completion resolves this promise too, so awaiting it does not throw and the caller
  // can go on to raise its own error.
  Promise<Unit> promise;
  completion.whenDone([promise](const Future<Unit>&) { promise.resolve(Unit{}); });
  return promise.future();
}
}  // namespace

// Makes the client at first use and again after an abort has dropped it. The response timeout and
// the status gate are not set here: _sendRequest adds both before it calls its opener.
std::shared_ptr<HttpExchange> PdfDownloadService::_openOwnedRequest(
    HttpRequest request, std::shared_ptr<HttpBodySink> sink) {
  if (!_httpClient) {
    _httpClient = httpClientFactory();
    _httpClient->options().connectionTimeout = networkTimeout;
  }
  request.maxRedirects = 5;
  request.headers.insert(request.headers.begin(), {"accept", "application/json, */*"});
  _activeRequest = _httpClient->send(std::move(request), std::move(sink));
  return _activeRequest;
}

// Returns as soon as a 200 head is in, while the body may still be arriving, so the caller has to
// await the completion itself. Any other status raises the given error, but only after the
// exchange has ended.
Future<std::shared_ptr<HttpExchange>> PdfDownloadService::_sendRequest(
    RequestOpener opener, HttpRequest request, std::shared_ptr<HttpBodySink> sink,
    std::exception_ptr badStatusError) {
  // Copied now because the request is moved into the opener, and the log may need the address
  // later.
  const std::string address = request.url;
  request.responseTimeout = networkTimeout;
  auto exchange = opener(std::move(request), std::make_shared<OkStatusGate>(std::move(sink)));
  // Recorded here whichever opener was used, so that _abortActiveRequest can reach the exchange.
  _activeRequest = exchange;
  auto response = exchange->response();
  const HttpResponseHead head = co_await response;
  if (head.status != 200) {
    _activeRequest.reset();
    logPdfDownloadError("request failed for " + address + " with status " +
                        std::to_string(head.status));
    // Awaiting the completion directly could throw its own failure in place of the status error.
    auto ended = settled(exchange->completion());
    co_await ended;
    std::rethrow_exception(badStatusError);
  }
  co_return exchange;
}

// Works with no request or client present. Dropping the client makes the next _openOwnedRequest
// build a new one.
void PdfDownloadService::_abortActiveRequest() {
  if (_activeRequest) _activeRequest->abort();
  _activeRequest.reset();
  if (_httpClient) _httpClient->close(/*force=*/true);
  _httpClient.reset();
}

Future<PdfDownloadManifest> PdfDownloadService::_fetchRemoteManifest() {
  auto body = std::make_shared<StringBodySink>();
  HttpRequest request;
  request.url = _config.manifestUrl;
  request.inactivityTimeout = networkTimeout;
  // The inactivity limit alone would not stop a trickle: with 15 seconds for each, a byte every 10
  // seconds never counts as silence, but the limit for the whole body still ends it.
  request.bodyTimeout = networkTimeout;
  request.maxBodyBytes = kMaxManifestBytes;
  // Kept and rethrown after the handler, so that the active request is released on success and
  // failure alike.
  std::exception_ptr error;
  try {
    auto sending = _sendRequest(_manifestRequestOpener, request, body,
                                std::make_exception_ptr(PdfManifestException(
                                    _config.title + " manifest request failed. Please retry.")));
    auto exchange = co_await sending;
    auto completion = exchange->completion();
    co_await completion;
  } catch (...) {
    // The two translations touch different errors: a timeout gets new wording, an oversized body
    // becomes a manifest error, and the bad-status error passes through both unchanged.
    error =
        manifestTooLarge(renameTimeout(std::current_exception(), "PDF manifest stream timed out."));
  }
  _activeRequest.reset();
  if (error) std::rethrow_exception(error);

  // Even a manifest-sized body is scanned and parsed off the UI thread.
  auto parsing = runInBackground([body] { return parseRemoteManifest(body->body()); }, _scheduler);
  // The task shares ownership of the body sink, so the text it parses stays alive until it is
  // done.
  const PdfDownloadManifest manifest = co_await parsing;
  co_return manifest;
}

}  // namespace vv
