/*
 * Runs one GET request on a worker thread and reports it through two promises, one for the
 * response head and one for completion. A Transfer drives libcurl's multi interface in a loop; its
 * callbacks check addresses and sizes, hand head and body to the sink on the worker, and record
 * why they stopped. The loop also enforces the deadlines and notices aborts. Promise results are
 * posted to the scheduler, the head before the completion. The mutex guards the multi handle that
 * abort() uses to wake the worker, so the handle must be withdrawn before it is freed.
 */
#include "app/platform/http/http_exchange.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <optional>

#include "app/platform/background.h"
#include "app/platform/http/curl_errors.h"
#include "app/platform/http/url_policy.h"
#include "velvarine/build_config.h"

namespace vv {

namespace {
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Global initialisation must happen once before other libcurl use; call_once covers exchanges
// started at the same time.
void ensureCurlGlobal() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The casts matter because isspace is undefined for negative char values, which bytes above 127
// can be.
std::string trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return std::string(text);
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string millisText(milliseconds ms) {
  return std::to_string(ms.count()) + " ms";
}
}  // namespace

// The libcurl handles and the state the callbacks share. Lives on the worker for one run.
class HttpExchange::Transfer {
 public:
  Transfer(HttpExchange& exchange) : x_(exchange) {}
  // The order matters: the easy handle leaves the multi handle before either is freed, and the
  // header list goes last because libcurl keeps a pointer to it and makes no copy.
  ~Transfer() {
    if (multi_ && easy_) curl_multi_remove_handle(multi_, easy_);
    if (easy_) curl_easy_cleanup(easy_);
    if (multi_) curl_multi_cleanup(multi_);
    if (headerList_) curl_slist_free_all(headerList_);
  }

  // Runs the transfer to its end. Returns the error, or none on success.
  std::exception_ptr perform() {
    easy_ = curl_easy_init();
    multi_ = curl_multi_init();
    if (!easy_ || !multi_) return fail(HttpErrorKind::other, "Could not create an HTTP transfer");
    configure();
    {
      // Checking aborted_ and publishing the handle under one lock closes the gap between them: an
      // earlier abort() is seen here, and a later one finds a handle to wake.
      std::lock_guard lock(x_.mutex_);
      if (x_.aborted_) return abortedError();
      x_.multi_ = multi_;
    }
    curl_multi_add_handle(multi_, easy_);

    start_ = Clock::now();
    std::optional<CURLcode> result;
    // Each round lets libcurl work before the deadlines are checked, so data that came in during
    // the wait refreshes lastData_ before inactivity is judged.
    for (;;) {
      int running = 0;
      if (curl_multi_perform(multi_, &running) != CURLM_OK) {
        return fail(HttpErrorKind::other, "HTTP transfer failed");
      }
      // No running transfer means the only one has ended; its result code is in the message queue.
      if (running == 0) {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
          if (message->msg == CURLMSG_DONE) result = message->data.result;
        }
        break;
      }
      if (x_.aborted_) return abortedError();
      if (auto timeout = checkDeadlines(Clock::now())) return timeout;
      // Returns early on socket activity or on the wakeup from abort(), so an abort need not wait
      // for the full interval.
      curl_multi_poll(multi_, nullptr, 0, pollMillis(Clock::now()), nullptr);
    }
    {
      std::lock_guard lock(x_.mutex_);
      x_.multi_ = nullptr;
    }
    // A refusal or a sink error ends the transfer with a write error; report the real cause.
    if (error_) return error_;
    // A sink that wanted no more data also shows up as a write error in libcurl, but it counts as
    // success, even if an abort arrived meanwhile.
    if (stopped_) return finishBody();
    if (x_.aborted_) return abortedError();
    // A transfer that ended without a result message is treated as a receive error, which
    // classifies as socket.
    if (!result || *result != CURLE_OK) return curlError(result.value_or(CURLE_RECV_ERROR));
    return finishBody();
  }

  // Needed after perform() because its early returns leave the handle published. Taking the lock
  // also waits for an abort() that is using the handle, so the destructor can free it afterwards.
  void detachFromAbort() {
    std::lock_guard lock(x_.mutex_);
    x_.multi_ = nullptr;
  }

 private:
  void configure() {
    const auto& request = x_.request_;
    const auto& options = x_.options_;
    curl_easy_setopt(easy_, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    // Keeps libcurl from using signals for time-outs, which are unsuitable in a multi-threaded
    // program.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS,
                     static_cast<long>(std::max(0, request.maxRedirects)));
    // At least 1 ms, because libcurl reads 0 as its own default time-out and not as "at once".
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::max<int64_t>(1, options.connectionTimeout.count())));
    curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, static_cast<long>(options.bufferSize));
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, VELVARINE_APP_NAME "/" VELVARINE_VERSION);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    if (!options.caFile.empty()) curl_easy_setopt(easy_, CURLOPT_CAINFO, options.caFile.c_str());
    for (const auto& [name, value] : request.headers) {
      headerList_ = curl_slist_append(headerList_, (name + ": " + value).c_str());
    }
    if (headerList_) curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);
    // The callbacks get this object as their user pointer, so it must stay in place until the
    // transfer ends.
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Transfer::onHeaderLine);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_PREREQFUNCTION, &Transfer::onBeforeRequest);
    curl_easy_setopt(easy_, CURLOPT_PREREQDATA, this);
  }

  // After redirects this is the address of the current hop; the request's own address serves as
  // fallback.
  std::string effectiveUrl() const {
    char* url = nullptr;
    curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &url);
    return url ? url : x_.request_.url;
  }

  // Every hop, the first included, is checked once more against the address rules right before
  // its request goes out (after connecting, before any byte is sent).
  static int onBeforeRequest(void* user, char*, char*, int, int) {
    auto* self = static_cast<Transfer*>(user);
    const std::string url = self->effectiveUrl();
    if (auto violation = urlPolicyViolation(url)) {
      long hops = 0;
      curl_easy_getinfo(self->easy_, CURLINFO_REDIRECT_COUNT, &hops);
      // With no redirect followed yet, the offending address is the caller's own and gives a tls
      // error; on later hops it gives a refused redirect.
      if (hops > 0) {
        self->refuseRedirect(url, self->x_.request_.url);
      } else {
        self->refuse(*violation, url);
      }
      return CURL_PREREQFUNC_ABORT;
    }
    return CURL_PREREQFUNC_OK;
  }

  static size_t onHeaderLine(char* buffer, size_t size, size_t count, void* user) {
    auto* self = static_cast<Transfer*>(user);
    const size_t length = size * count;
    // Returning fewer bytes than were offered makes libcurl end the transfer with a write error.
    return self->headerLine(std::string_view(buffer, length)) ? length : 0;
  }

  bool headerLine(std::string_view raw) {
    // The count is not reset between responses, so the heads of redirects and interim responses
    // share one limit with the final head.
    headBytes_ += raw.size();
    if (headBytes_ > x_.options_.maxHeadBytes)
      return tooLarge(HttpResponseTooLarge::Part::head, x_.options_.maxHeadBytes);
    std::string line = trim(raw);
    // A status line opens a new head, so whatever an earlier hop or interim response sent is
    // dropped and only the last head's fields are reported.
    if (raw.substr(0, 5) == "HTTP/") {
      headers_.clear();
      location_.reset();
      return true;
    }
    if (!line.empty()) {
      const auto colon = line.find(':');
      if (colon != std::string::npos) {
        // Names are lowered so that "Location" and "LOCATION" both match the comparison below.
        std::string name = lower(trim(std::string_view(line).substr(0, colon)));
        std::string value = trim(std::string_view(line).substr(colon + 1));
        if (name == "location") location_ = value;
        headers_.emplace_back(std::move(name), std::move(value));
      }
      return true;
    }
    // End of one response's head.
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    // A status such as 100 is followed by another head, so nothing is delivered yet.
    if (status < 200) return true;  // interim response
    if (status < 400 && status >= 300 && location_ && x_.request_.maxRedirects > 0) {
      // A hop curl is about to follow: refuse it before it connects anywhere.
      const std::string base = effectiveUrl();
      auto target = resolveUrlReference(base, *location_);
      if (!target || urlPolicyViolation(*target)) return refuseRedirect(target, base);
      return true;
    }
    // Also reached by a 3xx that will not be followed, for lack of a Location field or because
    // maxRedirects is 0; the caller then gets the redirect response itself.
    return deliverHead(static_cast<int>(status));
  }

  // Gives the head to the sink first, on the worker, and then posts it to the response promise. If
  // the sink throws, the promise is not resolved here and finish() rejects it with the sink's
  // error.
  bool deliverHead(int status) {
    HttpResponseHead head{status, effectiveUrl(), headers_};
    headDelivered_ = true;
    // The body, inactivity and speed limits are all measured from this moment, so time spent
    // connecting does not count against them.
    headTime_ = lastData_ = speedWindowStart_ = Clock::now();
    bool wanted = true;
    try {
      wanted = x_.sink_->onResponse(head);
    } catch (...) {
      error_ = std::current_exception();
      return false;
    }
    x_.scheduler_.post([promise = x_.response_, head] { promise.resolve(head); });
    // Marks the coming write error as the sink's choice, which perform() turns into a normal end.
    // The size check is skipped because the body will not be read.
    if (!wanted) stopped_ = true;
    // A body announced beyond the limit is refused before any of it is read.
    if (wanted && announcedBeyondLimit(head)) {
      return tooLarge(HttpResponseTooLarge::Part::body, *x_.request_.maxBodyBytes);
    }
    return wanted;
  }

  // Compares Content-Length as text, so a number too large for any integer type cannot overflow. A
  // missing, empty or non-numeric value does not count as beyond the limit; onBody still counts
  // the real bytes.
  bool announcedBeyondLimit(const HttpResponseHead& head) const {
    const auto& limit = x_.request_.maxBodyBytes;
    const auto length = head.header("content-length");
    if (!limit || !length || length->empty()) return false;
    if (length->find_first_not_of("0123456789") != std::string::npos) return false;
    // More digits than the limit has is more than the limit, however many there are.
    const std::string most = std::to_string(*limit);
    // With a limit of 1000, "999" is shorter and passes, "12345" is longer and fails, and "1001"
    // has equal length, where text order equals numeric order.
    if (length->size() != most.size()) return length->size() > most.size();
    return *length > most;
  }

  static size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Transfer*>(user);
    const size_t length = size * count;
    // Claiming the bytes as consumed lets libcurl carry on, for instance past a redirect's body.
    if (!self->headDelivered_) return length;  // body of a response we do not report
    self->lastData_ = Clock::now();
    self->bodyBytes_ += length;
    self->speedWindowBytes_ += length;
    // The chunk that crosses the limit is not passed on: with a limit of 1000 and 900 bytes
    // received, a chunk of 200 is refused and the sink keeps 900. Exactly 1000 bytes are allowed.
    if (const auto& limit = self->x_.request_.maxBodyBytes; limit && self->bodyBytes_ > *limit) {
      self->tooLarge(HttpResponseTooLarge::Part::body, *limit);
      return 0;
    }
    try {
      if (length > 0 && !self->x_.sink_->onData(data, length)) {
        self->stopped_ = true;
        return 0;
      }
    } catch (...) {
      self->error_ = std::current_exception();
      return 0;
    }
    return length;
  }

  // The first address breaks the rules: refused as the client refuses it before starting.
  bool refuse(const std::string& reason, const std::string& url) {
    // The first recorded cause wins, here and in the two functions below, so a follow-up failure
    // cannot hide it.
    if (!error_) error_ = std::make_exception_ptr(HttpException(HttpErrorKind::tls, reason, url));
    return false;
  }

  // A redirect from `from` to `target` (none: it did not resolve) breaks the rules. The target is
  // named by scheme and host only.
  bool refuseRedirect(const std::optional<std::string>& target, const std::string& from) {
    std::string named = target ? urlSchemeAndHost(*target) : std::string();
    if (named.empty()) named = "an unusable address";
    if (!error_) {
      error_ = std::make_exception_ptr(
          HttpRedirectRefused("Refused redirect to " + named +
                                  ": only HTTPS, or plain HTTP to this machine, is followed",
                              named, from));
    }
    return false;
  }

  // Reading stops at a limit: the rest of the response is never taken in.
  bool tooLarge(HttpResponseTooLarge::Part part, size_t limit) {
    if (!error_)
      error_ = std::make_exception_ptr(HttpResponseTooLarge(part, limit, x_.request_.url));
    return false;
  }

  std::exception_ptr fail(HttpErrorKind kind, const std::string& message) {
    return std::make_exception_ptr(HttpException(kind, message, x_.request_.url));
  }

  std::exception_ptr abortedError() { return fail(HttpErrorKind::aborted, "Request aborted"); }

  std::exception_ptr curlError(CURLcode code) {
    // libcurl refuses a single head line longer than it can buffer (100 KiB, beyond our own
    // limit) as running out of memory.
    if (code == CURLE_OUT_OF_MEMORY && !headDelivered_) {
      return std::make_exception_ptr(HttpResponseTooLarge(
          HttpResponseTooLarge::Part::head, x_.options_.maxHeadBytes, x_.request_.url));
    }
    // libcurl's detailed text is preferred; the generic one for the code is used when the buffer
    // is empty.
    std::string message = errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(code);
    const HttpErrorKind kind = classifyCurlCode(code);
    HttpTimeoutPhase phase = HttpTimeoutPhase::none;
    // The connection time-out is the only one configured in libcurl; the others come from
    // checkDeadlines().
    if (kind == HttpErrorKind::timeout) phase = HttpTimeoutPhase::connect;
    return std::make_exception_ptr(HttpException(kind, message, x_.request_.url, phase));
  }

  std::exception_ptr timeout(HttpTimeoutPhase phase, const std::string& message) {
    return std::make_exception_ptr(
        HttpException(HttpErrorKind::timeout, message, x_.request_.url, phase));
  }

  // Returns the first limit exceeded, or null. The total limit applies throughout, the response
  // limit only before the head, and the rest only after it.
  std::exception_ptr checkDeadlines(Clock::time_point now) {
    const auto& r = x_.request_;
    if (r.totalTimeout && now - start_ >= *r.totalTimeout) {
      return timeout(HttpTimeoutPhase::total,
                     "No complete response within " + millisText(*r.totalTimeout));
    }
    if (!headDelivered_) {
      // Measured from the start of the transfer, so connecting and redirects use up this time too.
      if (r.responseTimeout && now - start_ >= *r.responseTimeout) {
        return timeout(HttpTimeoutPhase::response,
                       "No response within " + millisText(*r.responseTimeout));
      }
      return nullptr;
    }
    if (r.inactivityTimeout && now - lastData_ >= *r.inactivityTimeout) {
      return timeout(HttpTimeoutPhase::inactivity,
                     "No data received for " + millisText(*r.inactivityTimeout));
    }
    if (r.bodyTimeout && now - headTime_ >= *r.bodyTimeout) {
      return timeout(HttpTimeoutPhase::body,
                     "Body not complete within " + millisText(*r.bodyTimeout));
    }
    if (const auto& slow = r.lowSpeedLimit; slow && slow->period.count() > 0) {
      // Speed is judged in back-to-back windows and not continuously: at 1000 bytes per second
      // over 30000 ms, a window needs 30000 bytes, and 29999 fail it.
      if (now - speedWindowStart_ >= slow->period) {
        // The average over the whole period counts: a short stall in a fast body is no trickle.
        const int64_t needed = slow->bytesPerSecond * slow->period.count() / 1000;
        if (speedWindowBytes_ < needed) {
          return timeout(HttpTimeoutPhase::lowSpeed,
                         "Less than " + std::to_string(slow->bytesPerSecond) +
                             " bytes per second for " + millisText(slow->period));
        }
        speedWindowStart_ = now;
        speedWindowBytes_ = 0;
      }
    }
    return nullptr;
  }

  // How long to wait for socket activity: until the nearest deadline, at most a second.
  int pollMillis(Clock::time_point now) const {
    const auto& r = x_.request_;
    auto wait = milliseconds(1000);
    auto until = [&](Clock::time_point deadline) {
      // The cast drops fractions, so 1 ms is added: 2.7 ms left becomes 3, and the wait does not
      // end just short of the deadline.
      auto left = std::chrono::duration_cast<milliseconds>(deadline - now) + milliseconds(1);
      // Each deadline can only shorten the wait. The lower bound of 1 ms handles deadlines already
      // past and keeps the loop from spinning.
      wait = std::clamp(left, milliseconds(1), wait);
    };
    if (r.totalTimeout) until(start_ + *r.totalTimeout);
    if (!headDelivered_) {
      if (r.responseTimeout) until(start_ + *r.responseTimeout);
    } else {
      if (r.inactivityTimeout) until(lastData_ + *r.inactivityTimeout);
      if (r.bodyTimeout) until(headTime_ + *r.bodyTimeout);
      if (r.lowSpeedLimit) until(speedWindowStart_ + r.lowSpeedLimit->period);
    }
    return static_cast<int>(wait.count());
  }

  // The body is complete (or declined): let the sink finish. A connection that closed before
  // the head's end leaves a head that is not one (libcurl reports no error for it).
  std::exception_ptr finishBody() {
    // Without this check such a connection would count as success although the response promise
    // had never been resolved.
    if (!headDelivered_) {
      return fail(HttpErrorKind::protocol,
                  "Connection closed before the response head was complete");
    }
    try {
      // A sink may still fail here, for example while completing its output, and its exception
      // then becomes the result of the exchange.
      x_.sink_->onEnd();
    } catch (...) {
      return std::current_exception();
    }
    return nullptr;
  }

  HttpExchange& x_;
  CURL* easy_ = nullptr;
  CURLM* multi_ = nullptr;
  curl_slist* headerList_ = nullptr;
  char errorBuffer_[CURL_ERROR_SIZE] = {};

  HttpHeaders headers_;
  std::optional<std::string> location_;
  bool headDelivered_ = false;
  size_t headBytes_ = 0;
  size_t bodyBytes_ = 0;
  int64_t speedWindowBytes_ = 0;
  bool stopped_ = false;
  // The cause recorded by a callback; perform() prefers it to libcurl's code, which would only say
  // that a callback stopped the transfer.
  std::exception_ptr error_;
  Clock::time_point start_{}, headTime_{}, lastData_{}, speedWindowStart_{};
};

HttpExchange::HttpExchange(HttpClientOptions options, HttpRequest request,
                           std::shared_ptr<HttpBodySink> sink, Scheduler& scheduler)
    : options_(std::move(options)),
      request_(std::move(request)),
      sink_(std::move(sink)),
      scheduler_(scheduler) {}

std::shared_ptr<HttpExchange> HttpExchange::start(HttpClientOptions options, HttpRequest request,
                                                  std::shared_ptr<HttpBodySink> sink,
                                                  Scheduler& scheduler) {
  ensureCurlGlobal();
  auto exchange = std::make_shared<HttpExchange>(std::move(options), std::move(request),
                                                 std::move(sink), scheduler);
  // The closure holds a shared pointer, so the exchange lives until run() returns even if the
  // caller drops its own.
  runOnWorker([exchange] { exchange->run(); });
  return exchange;
}

// Starts no worker and has no sink; both promises are rejected before the caller receives the
// exchange.
std::shared_ptr<HttpExchange> HttpExchange::failed(HttpRequest request, std::exception_ptr error,
                                                   Scheduler& scheduler) {
  auto exchange =
      std::make_shared<HttpExchange>(HttpClientOptions{}, std::move(request), nullptr, scheduler);
  exchange->finished_ = true;
  exchange->response_.reject(error);
  exchange->completion_.reject(error);
  return exchange;
}

// The inner scope destroys the transfer, and with it the libcurl handles, before the exchange is
// marked finished.
void HttpExchange::run() {
  std::exception_ptr error;
  {
    Transfer transfer(*this);
    error = transfer.perform();
    transfer.detachFromAbort();
  }
  finish(error);
}

void HttpExchange::finish(std::exception_ptr error) {
  finished_ = true;
  // The promises are copied into the task, which therefore does not depend on the exchange still
  // existing when it runs.
  scheduler_.post([response = response_, completion = completion_, error] {
    if (error) {
      response.reject(error);  // ignored when the head was delivered
      completion.reject(error);
    } else {
      completion.resolve(Unit{});
    }
  });
}

// Only sets the flag and wakes the worker; the aborted error arrives later through the promises.
// Before the transfer begins or after it ends there is no handle, and setting the flag is all that
// happens.
void HttpExchange::abort() {
  std::lock_guard lock(mutex_);
  aborted_ = true;
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

}  // namespace vv
