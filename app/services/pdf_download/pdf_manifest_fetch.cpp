/*
 * Requests the manifest with a limit on its size, collects the body in memory and parses it on a
 * worker once the answer is complete. Transfer errors pass through renameTimeout and then
 * manifestTooLarge, each of which hands back unchanged what it does not recognise. The connection
 * is released whether the exchange succeeded or failed, and before parsing starts.
 */
#include "app/services/pdf_download/pdf_manifest_fetch.h"

#include <cctype>
#include <memory>
#include <string>

#include "app/platform/background.h"
#include "app/platform/bounded_json.h"
#include "app/platform/http/utf8.h"
#include "app/services/pdf_download/pdf_download_exception.h"
#include "app/services/pdf_download/pdf_download_log.h"

namespace vv {

namespace {
// JSON cannot begin with '<', so the first character after white space is enough to tell a web
// page: "  <html>" gives true, "{}" gives false.
bool looksLikeHtml(const std::string& body) {
  size_t start = 0;
  while (start < body.size() && std::isspace(static_cast<unsigned char>(body[start]))) ++start;
  if (start < body.size() && body[start] == '<') return true;
  std::string head = body.substr(0, 9);
  // The cast is needed because the ctype functions are undefined for negative values, which bytes
  // above 127 have where char is signed.
  for (auto& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return head == "<!doctype";
}

std::string previewOf(const std::string& body) {
  // A body of length 200 is returned whole; at 201 it is cut and gets the ellipsis.
  if (utf8Length(body) <= 200) return body;
  return std::string(utf8Prefix(body, 200)) + "…";
}

// Timeouts of the client renamed to what the service reports: a silent body is a stream time-out,
// everything else the request's.
std::exception_ptr renameTimeout(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpException& e) {
    if (e.kind() != HttpErrorKind::timeout) return error;
    const bool silentBody = e.timeoutPhase() == HttpTimeoutPhase::inactivity;
    // The phase is carried over and the error stays an HttpException, so callers can still handle
    // it as a time-out.
    return std::make_exception_ptr(httpTimeout(
        silentBody ? "PDF manifest stream timed out." : "PDF request timed out.", e.timeoutPhase()));
  } catch (...) {
    return error;
  }
}

// An answer too large to be a manifest is a manifest problem, not a connection one.
std::exception_ptr manifestTooLarge(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpResponseTooLarge& e) {
    // Only an oversized body is renamed; a limit exceeded in another part of the response stays a
    // transfer error.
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
  // Checked first, because the preview below counts and cuts the text as UTF-8; this failure is
  // therefore logged without one.
  if (!isWellFormedUtf8(body)) {
    logPdfDownloadError("manifest parse failed: response was not valid UTF-8.");
    throw PdfManifestException("Manifest response was not valid UTF-8.");
  }
  const std::string preview = previewOf(body);
  if (looksLikeHtml(body)) {
    logPdfDownloadError("manifest parse failed: response was HTML. Preview: " + preview);
    throw PdfManifestException("Manifest response was HTML instead of JSON. Preview: " + preview);
  }
  JsonShape shape = JsonShape::wellFormed;
  const auto json = parseBoundedJson(body, PdfDownloadManifest::kMaxJsonDepth, &shape);
  if (shape == JsonShape::malformed) {
    logPdfDownloadError("manifest parse failed: response was not valid JSON. Preview: " + preview);
    throw PdfManifestException("Manifest response was not valid JSON. Preview: " + preview);
  }
  // Reached by text that is not malformed but still unusable: [1, 2] is valid JSON, yet not an
  // object.
  if (!json || !json->is_object()) throw PdfManifestException("Invalid PDF manifest payload.");
  const auto manifest = PdfDownloadManifest::fromJson(*json);
  // Runs on the parsed fields, so a manifest that fails here is never returned.
  manifest.checkPublished();
  return manifest;
}
}  // namespace

PdfManifestFetch::PdfManifestFetch(const PdfDocumentConfig& config,
                                   PdfDownloadConnection& connection,
                                   std::chrono::milliseconds networkTimeout, Scheduler& scheduler)
    : config_(config),
      connection_(connection),
      networkTimeout_(networkTimeout),
      scheduler_(scheduler) {}

Future<PdfDownloadManifest> PdfManifestFetch::fetch() {
  // Shared with the callbacks, because the exchange fills it and the worker reads it after fetch
  // has returned.
  auto body = std::make_shared<StringBodySink>();
  HttpRequest request;
  request.url = config_.manifestUrl;
  request.inactivityTimeout = networkTimeout_;
  request.bodyTimeout = networkTimeout_;
  request.maxBodyBytes = PdfDownloadManifest::kMaxJsonBytes;
  const auto badStatus =
      std::make_exception_ptr(PdfManifestException(config_.manifestRequestFailedMessage));

  auto received = attempt<Unit>([&] {
    auto exchange = connection_.open(request, body);
    // The status is settled before the body is awaited. The callback keeps its own copy of
    // exchange, which it needs after this lambda has ended.
    return connection_.whenOk(exchange, badStatus).chain([exchange](const Unit&) {
      return exchange->completion();
    });
  });
  return received
      .chain(
          [this](const Unit&) {
            connection_.release();
            return readyUnit();
          },
          [this](std::exception_ptr error) {
            const auto reported = manifestTooLarge(renameTimeout(error));
            connection_.release();
            // Still a failure, so the parsing step below is skipped and the caller gets the
            // renamed error.
            return Future<Unit>::failed(reported);
          })
      .chain([this, body](const Unit&) {
        // Even a manifest-sized body is scanned and parsed off the UI thread.
        return runInBackground([body] { return parseRemoteManifest(body->body()); }, scheduler_);
      });
}

}  // namespace vv
