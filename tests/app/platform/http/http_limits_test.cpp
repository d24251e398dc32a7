// The HTTP client against servers that misbehave byte by byte: heads cut short or without end,
// bodies beyond the request's limit, bodies that trickle.

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "app/platform/http/http_client.h"
#include "app/platform/http/support/raw_server.h"
#include "base/error_text.h"
#include "base/manual_scheduler.h"

namespace vv {
namespace {

using std::chrono::milliseconds;
using testing::RawConnection;
using testing::RawLoopbackServer;

// Counts the bytes and drops them, so even the 50 MB case needs no buffer of that size on the
// test's side.
class CountingSink : public HttpBodySink {
 public:
  bool onResponse(const HttpResponseHead&) override {
    ++heads;
    return true;
  }
  bool onData(const char*, size_t size) override {
    received += size;
    return true;
  }
  std::atomic<int> heads{0};
  std::atomic<size_t> received{0};
};

// The outcome of one exchange: how it ended and what the sink saw.
struct Outcome {
  // Null when the exchange ended without an error; the tests use that as their success check.
  std::exception_ptr error;
  int heads = 0;
  size_t received = 0;

  // Rethrows the stored exception so that the catch clause does the type matching, which also
  // accepts classes derived from E. The result is a copy of type E. An empty result means either
  // no error or one of another type, so the tests print `error` when they find nothing.
  template <class E>
  std::optional<E> as() const {
    try {
      if (error) std::rethrow_exception(error);
    } catch (const E& e) {
      return e;
    } catch (...) {
    }
    return std::nullopt;
  }
};

class HttpLimitsTest : public ::testing::Test {
 protected:
  // The fixture's scheduler is the global instance only while a test runs. TearDown() unsets it
  // before the member is destroyed, so no pointer to a dead scheduler stays behind.
  void SetUp() override { Scheduler::setInstance(&scheduler); }
  void TearDown() override { Scheduler::setInstance(nullptr); }

  // Runs one request to its end on a fresh client. The request is taken by value because its URL
  // is overwritten here. The scheduler has to be driven by hand until the completion is done, and
  // only then are the error and the counters read. The check is an EXPECT because a fatal ASSERT
  // can't be used in a function that returns a value.
  Outcome exchange(const RawLoopbackServer& server, HttpRequest request) {
    request.url = server.url("/x");
    HttpClient client;
    auto sink = std::make_shared<CountingSink>();
    auto x = client.send(request, sink);
    EXPECT_TRUE(scheduler.runUntil([&] { return x->completion().isDone(); }));
    return {x->completion().error(), sink->heads.load(), sink->received.load()};
  }

  ManualScheduler scheduler;
};

// A head of status line, `lines` header lines of `lineBytes` bytes each, and its end.
void sendHead(RawConnection& c, int lines, size_t lineBytes, std::string_view rest = "") {
  c.readRequestHead();
  if (!c.send("HTTP/1.1 200 OK\r\n")) return;
  // "X-Filler: " takes 10 bytes and the line end 2, so 12 are subtracted to make the whole line
  // `lineBytes` long: 1000 gives 988 filler letters. `lineBytes` must be at least 12, or the
  // unsigned subtraction wraps round.
  const std::string line = "X-Filler: " + std::string(lineBytes - 12, 'a') + "\r\n";
  for (int i = 0; i < lines; ++i) {
    // A failed send means that the client has hung up or the server is stopping, so the rest of
    // the head is pointless.
    if (!c.send(line)) return;
  }
  // The two-byte body "ok" is what the case below the limit expects to receive.
  c.send(std::string("Content-Length: 2\r\n\r\nok").append(rest));
}

TEST_F(HttpLimitsTest, AHeadBeyondTheLimitFailsAsTooLargeWithoutReachingTheSink) {
  struct Case {
    std::string what;
    RawLoopbackServer::Script script;
    bool tooLarge;
  };
  // Read from the default options, so the expected message follows the default if it changes.
  const size_t limit = HttpClientOptions{}.maxHeadBytes;
  // The filler comes to 60 * 1000 = 60,000 bytes in the first case, 10,000 * 1000 = 10 million in
  // the second and 10 << 20 = 10,485,760 on a single line in the third.
  const std::vector<Case> cases = {
      {"a head just below the limit", [](RawConnection& c) { sendHead(c, 60, 1000); }, false},
      {"many lines past the limit", [](RawConnection& c) { sendHead(c, 10'000, 1000); }, true},
      // libcurl refuses a single line over 100 KiB before it reaches us.
      {"one line of 10 MB", [](RawConnection& c) { sendHead(c, 1, 10 << 20); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RawLoopbackServer server(c.script);
    const Outcome outcome = exchange(server, {});
    if (!c.tooLarge) {
      EXPECT_FALSE(outcome.error);
      EXPECT_EQ(outcome.received, 2u);
      continue;
    }
    const auto error = outcome.as<HttpResponseTooLarge>();
    // Must be an ASSERT, since the lines below dereference the optional.
    ASSERT_TRUE(error) << (outcome.error ? errorText(outcome.error) : "no error");
    EXPECT_EQ(error->kind(), HttpErrorKind::protocol);
    EXPECT_EQ(error->part(), HttpResponseTooLarge::Part::head);
    EXPECT_EQ(error->message(), "Response head larger than " + std::to_string(limit) + " bytes");
    EXPECT_EQ(outcome.heads, 0);
  }
}

TEST_F(HttpLimitsTest, AHeadCutShortIsAProtocolErrorNotAnEmptyResponse) {
  // The cuts fall inside a header name, right after the status line, and after a whole header line
  // but before the blank line that ends a head.
  for (const std::string sent : {"HTTP/1.1 200 OK\r\nContent-Le", "HTTP/1.1 200 OK\r\n",
                                 "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n"}) {
    SCOPED_TRACE(sent);
    // The script returns right after sending, and the server then shuts down its sending side, so
    // the client meets the end of the stream in the middle of the head.
    RawLoopbackServer server([sent](RawConnection& c) {
      c.readRequestHead();
      c.send(sent);
    });
    const Outcome outcome = exchange(server, {});
    const auto error = outcome.as<HttpException>();
    ASSERT_TRUE(error) << (outcome.error ? errorText(outcome.error) : "no error");
    EXPECT_EQ(error->kind(), HttpErrorKind::protocol);
    EXPECT_EQ(outcome.heads, 0);
    EXPECT_EQ(outcome.received, 0u);
  }
}

TEST_F(HttpLimitsTest, ABodyBeyondTheRequestsLimitStopsTheReadingThere) {
  struct Case {
    std::string what;
    std::string head;
    // Body bytes the script tries to send, rounded up to whole chunks of 1000: 1001 becomes two
    // chunks. It is independent of the announced length, so the absurd case sends only five
    // chunks.
    size_t sent;
    bool tooLarge;
  };
  const std::vector<Case> cases = {
      {"announced and within", "Content-Length: 1000\r\n", 1000, false},
      {"announced beyond", "Content-Length: 1001\r\n", 1001, true},
      {"announced absurdly", "Content-Length: 99999999999\r\n", 5000, true},
      {"unannounced and endless", "Connection: close\r\n", 50'000'000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Capturing `c` by reference is fine because the server is destroyed, and its threads joined,
    // before the loop moves on to the next case.
    RawLoopbackServer server([&c](RawConnection& connection) {
      connection.readRequestHead();
      if (!connection.send("HTTP/1.1 200 OK\r\n" + c.head + "\r\n")) return;
      const std::string chunk(1000, 'b');
      // Ends early once the client hangs up, so the endless case need not push all of its 50,000
      // chunks.
      for (size_t sent = 0; sent < c.sent && connection.send(chunk); sent += chunk.size()) {
      }
    });
    HttpRequest request;
    // Equal to the body of the first case, which shows that a body of exactly the limit still
    // passes.
    request.maxBodyBytes = 1000;
    const Outcome outcome = exchange(server, request);
    if (!c.tooLarge) {
      EXPECT_FALSE(outcome.error);
      EXPECT_EQ(outcome.received, 1000u);
      continue;
    }
    const auto error = outcome.as<HttpResponseTooLarge>();
    ASSERT_TRUE(error) << (outcome.error ? errorText(outcome.error) : "no error");
    EXPECT_EQ(error->part(), HttpResponseTooLarge::Part::body);
    EXPECT_EQ(error->message(), "Response body larger than 1000 bytes");
    // Only an upper bound: how much of the body gets through before the refusal is left open, but
    // nothing past the limit may reach the sink.
    EXPECT_LE(outcome.received, 1000u);
  }
}

TEST_F(HttpLimitsTest, ABodyThatTricklesBelowTheMinimumSpeedTimesOut) {
  struct Case {
    std::string what;
    size_t bytesPerPiece;  // one piece every 20 ms
    bool tooSlow;
  };
  // At least 1000 bytes per second, averaged over 300 ms: 300 bytes per period.
  for (const auto& c : {Case{"a byte now and then", 1, true}, Case{"steady", 100, false}}) {
    SCOPED_TRACE(c.what);
    RawLoopbackServer server([&c](RawConnection& connection) {
      connection.readRequestHead();
      // Fifty pieces of 20 ms last well beyond the 300 ms period, so the slow case has time to be
      // caught before its body is complete.
      const size_t total = 50 * c.bytesPerPiece;  // a second's worth of pieces
      if (!connection.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(total) +
                           "\r\n\r\n"))
        return;
      for (size_t sent = 0; sent < total; sent += c.bytesPerPiece) {
        // pause() returns false when the server stops, so a script in mid-body doesn't hold up its
        // destruction.
        if (!connection.send(std::string(c.bytesPerPiece, 'b')) ||
            !connection.pause(milliseconds(20)))
          return;
      }
    });
    HttpRequest request;
    request.inactivityTimeout = milliseconds(250);  // never silent for that long
    request.lowSpeedLimit = HttpLowSpeedLimit{1000, milliseconds(300)};
    const Outcome outcome = exchange(server, request);
    if (!c.tooSlow) {
      EXPECT_FALSE(outcome.error);
      EXPECT_EQ(outcome.received, 5000u);
      continue;
    }
    const auto error = outcome.as<HttpException>();
    ASSERT_TRUE(error) << (outcome.error ? errorText(outcome.error) : "no error");
    EXPECT_EQ(error->kind(), HttpErrorKind::timeout);
    // Tells this timeout apart from the inactivity timeout, which is also set on the request.
    EXPECT_EQ(error->timeoutPhase(), HttpTimeoutPhase::lowSpeed);
    // The full body would be 50 bytes, so fewer proves that the transfer was cut off and didn't
    // run to its end.
    EXPECT_LT(outcome.received, 50u);
  }
}

}  // namespace
}  // namespace vv
