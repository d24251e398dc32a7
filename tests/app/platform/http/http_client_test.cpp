// The HTTP client against real loopback servers: streaming, statuses, redirects and the address
// rules, certificates, time-outs, abort and close.

#include "app/platform/http/http_client.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "app/platform/http/support/loopback_server.h"
#include "app/platform/http/support/temp_dir.h"
#include "app/platform/http/support/test_certificate.h"
#include "base/error_text.h"
#include "base/manual_scheduler.h"

namespace vv {
namespace {

using std::chrono::milliseconds;
using testing::LoopbackServer;
using testing::TempDir;
using testing::TestCertificate;

// Records what the client hands over, and where.
class RecordingSink : public HttpBodySink {
 public:
  // Returning false declines the body. The client calls the sink away from the test's thread, so
  // the tests read these members after the exchange has finished.
  bool onResponse(const HttpResponseHead& h) override {
    threads.insert(std::this_thread::get_id());
    head = h;
    return wantBody;
  }
  bool onData(const char* data, size_t size) override {
    threads.insert(std::this_thread::get_id());
    // Thrown before anything is recorded, so it stands for a sink that fails on its first data.
    if (throwOnData) throw std::runtime_error("disk full");
    body.append(data, size);
    ++chunks;
    received += size;
    // Goes on until the body reaches stopAfter. With 1, the first chunk already gives false; with
    // the default, SIZE_MAX, it practically never does.
    return body.size() < stopAfter;
  }
  void onEnd() override { ended = true; }

  bool wantBody = true;
  bool throwOnData = false;
  size_t stopAfter = SIZE_MAX;
  std::optional<HttpResponseHead> head;
  std::string body;
  int chunks = 0;
  std::atomic<size_t> received{0};
  bool ended = false;
  std::set<std::thread::id> threads;
};

HttpRequest get(std::string url) {
  HttpRequest request;
  request.url = std::move(url);
  return request;
}

// Takes a plain function pointer, which a lambda without captures converts to, so a test can set
// one field of the request inside the call.
HttpRequest get(std::string url, void (*adjust)(HttpRequest&)) {
  auto request = get(std::move(url));
  adjust(request);
  return request;
}

std::string pattern(size_t size) {
  std::string bytes(size, '\0');
  // Gives 7, 38, 69 and so on, and 30 after 255, as the values wrap at 256. The sequence repeats
  // every 256 bytes, so bytes lost or shifted by any other distance show up in a comparison.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + 7) & 0xFF);
  return bytes;
}

// Turns the stored error into a kind that can be compared. Exceptions that are not an
// HttpException come out as other, just like an HttpException of that kind.
HttpErrorKind kindOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpException& e) {
    return e.kind();
  } catch (...) {
    return HttpErrorKind::other;
  }
}

// Gives none both for foreign exceptions and for HTTP errors that are no time-out.
HttpTimeoutPhase phaseOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpException& e) {
    return e.timeoutPhase();
  } catch (...) {
    return HttpTimeoutPhase::none;
  }
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override { Scheduler::setInstance(&scheduler); }
  // The scheduler is a member of the fixture, so the global pointer is cleared before it is
  // destroyed.
  void TearDown() override { Scheduler::setInstance(nullptr); }

  // Pumps posted results until the exchange has completed either way.
  void finish(const std::shared_ptr<HttpExchange>& exchange) {
    // A failed ASSERT returns from this function only; the calling test goes on, so the tests
    // check the completion themselves.
    ASSERT_TRUE(scheduler.runUntil([&] { return exchange->completion().isDone(); }));
  }

  HttpClientOptions trusting(const TestCertificate& certificate) {
    HttpClientOptions options;
    // The counter gives each call a file of its own, ca-1.pem, ca-2.pem and so on, so a later
    // client does not overwrite the certificate file of an earlier one.
    options.caFile = certificate.writePem(dir.file("ca-" + std::to_string(++pems) + ".pem"));
    return options;
  }

  ManualScheduler scheduler;
  TempDir dir;
  int pems = 0;
};

TEST_F(HttpClientTest, StreamsTheBodyInChunksOffTheUiThreadAndSendsTheHeaders) {
  LoopbackServer server;
  // 3,145,745 bytes: large enough to arrive in several pieces, and the extra 17 keep the length
  // from being a round number that could hide a lost last piece.
  const std::string bytes = pattern(3 * 1024 * 1024 + 17);
  server.get("/book.pdf", [&](const httplib::Request&, httplib::Response& res) {
    res.set_header("X-Book", "orvalis");
    res.set_content(bytes, "application/pdf");
  });
  HttpClient client;
  auto sink = std::make_shared<RecordingSink>();
  auto exchange = client.send(get(server.url("/book.pdf"),
                                  [](HttpRequest& r) {
                                    // Given in lower case and with a comma in the value; the
                                    // server must receive the value whole under the name "Accept".
                                    r.headers = {{"accept", "application/json, */*"}};
                                  }),
                              sink);
  finish(exchange);

  ASSERT_FALSE(exchange->completion().hasError()) << errorText(exchange->completion().error());
  const auto& head = exchange->response().get();
  EXPECT_EQ(head.status, 200);
  // Set by the server as "X-Book", so this also shows that the lookup does not depend on case.
  EXPECT_EQ(head.header("x-book"), "orvalis");
  EXPECT_EQ(head.header("content-type"), "application/pdf");
  EXPECT_EQ(sink->body, bytes);
  EXPECT_GT(sink->chunks, 1);
  EXPECT_TRUE(sink->ended);
  // None of the sink's calls may come from the test's thread, which plays the UI thread here.
  EXPECT_FALSE(sink->threads.contains(std::this_thread::get_id()));
  EXPECT_EQ(server.lastHeader("/book.pdf", "Accept"), "application/json, */*");
}

TEST_F(HttpClientTest, AnErrorStatusIsAResponseWhoseBodyTheSinkMayDecline) {
  LoopbackServer server;
  server.getContent("/missing", "not here", "text/plain", 404);
  HttpClient client;
  auto sink = std::make_shared<RecordingSink>();
  // The sink refuses the body when it sees the head. The exchange still counts as completed and
  // onEnd() is still called, which the checks below ask for.
  sink->wantBody = false;
  auto exchange = client.send(get(server.url("/missing")), sink);
  finish(exchange);

  ASSERT_FALSE(exchange->completion().hasError());
  EXPECT_EQ(exchange->response().get().status, 404);
  EXPECT_EQ(sink->body, "");
  EXPECT_TRUE(sink->ended);
}

TEST_F(HttpClientTest, FollowsRedirectsUpToTheLimit) {
  LoopbackServer server;
  // /hop/N redirects (relatively) to /hop/N-1; /hop/0 answers.
  server.get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    int n = std::stoi(req.matches[1]);
    if (n == 0) {
      res.set_content("arrived", "text/plain");
    } else {
      // A request for /hop/5 therefore goes through five redirects, down to /hop/0.
      res.set_redirect("/hop/" + std::to_string(n - 1), 302);
    }
  });
  struct Case {
    int hops;
    bool arrives;
  };
  // Five redirects are followed and the sixth is refused, so 5 and 6 sit on both sides of the
  // limit.
  for (const Case c : {Case{0, true}, Case{5, true}, Case{6, false}}) {
    SCOPED_TRACE(c.hops);
    HttpClient client;
    auto sink = std::make_shared<RecordingSink>();
    auto exchange = client.send(get(server.url("/hop/" + std::to_string(c.hops))), sink);
    finish(exchange);
    if (c.arrives) {
      ASSERT_FALSE(exchange->completion().hasError()) << errorText(exchange->completion().error());
      EXPECT_EQ(sink->body, "arrived");
      // The response names the address that finally answered, not the one that was asked for.
      EXPECT_EQ(exchange->response().get().url, server.url("/hop/0"));
    } else {
      ASSERT_TRUE(exchange->completion().hasError());
      EXPECT_EQ(kindOf(exchange->completion().error()), HttpErrorKind::protocol);
    }
  }
}

TEST_F(HttpClientTest, RedirectsLeaveHttpsOnlyForThisMachine) {
  TestCertificate certificate;
  LoopbackServer secure(certificate);
  LoopbackServer plain;
  plain.getContent("/book.pdf", "%PDF-plain", "application/pdf");
  struct Case {
    std::string location;
    std::string refused;  // the refused hop as named in the error; empty: followed
  };
  const std::vector<Case> cases = {
      {"http://downloads.velvarine.example/book.pdf?token=s3cret",
       "http://downloads.velvarine.example"},
      {"http://10.0.0.7:8080/book.pdf?token=s3cret", "http://10.0.0.7"},
      {"ftp://127.0.0.1/book.pdf", "ftp://127.0.0.1"},
      {plain.url("/book.pdf"), ""},
      {"http://localhost:" + std::to_string(plain.port()) + "/book.pdf", ""},
  };
  // The handler holds a reference to this string, so one route serves all cases. It is set before
  // each request is sent and left alone until that exchange is finished.
  std::string location;
  secure.get("/redirect", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(location, 302);
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    location = c.location;
    HttpClient client(trusting(certificate));
    auto sink = std::make_shared<RecordingSink>();
    auto exchange = client.send(get(secure.url("/redirect")), sink);
    finish(exchange);
    if (c.refused.empty()) {
      ASSERT_FALSE(exchange->completion().hasError()) << errorText(exchange->completion().error());
      EXPECT_EQ(sink->body, "%PDF-plain");
      continue;
    }
    ASSERT_TRUE(exchange->completion().hasError());
    // The sink must not have seen the redirect itself as a response.
    EXPECT_FALSE(sink->head.has_value());
    // The server broke the address rules, not the secure connection: a protocol error that names
    // the refused hop without its path or query.
    try {
      // Thrown again so that it can be caught by its type, which carries the refused target and
      // the address that sent it.
      std::rethrow_exception(exchange->completion().error());
    } catch (const HttpRedirectRefused& e) {
      EXPECT_EQ(e.kind(), HttpErrorKind::protocol);
      EXPECT_EQ(e.target(), c.refused);
      EXPECT_EQ(e.url(), secure.url("/redirect"));
      // The query may hold a token, so it must not appear in the message, which can end up in a
      // log.
      EXPECT_EQ(std::string(e.what()).find("s3cret"), std::string::npos) << e.what();
    } catch (...) {
      ADD_FAILURE() << "not a refused redirect: " << errorText(std::current_exception());
    }
  }
}

TEST_F(HttpClientTest, RefusesPlainHttpToAnotherHostBeforeConnecting) {
  HttpClient client;
  auto exchange = client.send(get("http://downloads.velvarine.example/latest.json"),
                              std::make_shared<RecordingSink>());
  // Checked without pumping: the refusal is there when send() returns, so it does not come from a
  // failed connection.
  ASSERT_TRUE(exchange->completion().hasError());
  EXPECT_EQ(kindOf(exchange->completion().error()), HttpErrorKind::tls);
  // Both futures fail. Code that waits for the response alone would otherwise wait for ever.
  EXPECT_TRUE(exchange->response().hasError());
}

TEST_F(HttpClientTest, TrustsTheGivenCertificateAndNoOther) {
  TestCertificate served;
  TestCertificate other("Someone Else");
  LoopbackServer server(served);
  server.getContent("/latest.json", R"({"version":"1.0.0"})");
  struct Case {
    const TestCertificate* trusted;
    bool succeeds;
  };
  // The server presents the same certificate in both rounds; what changes is the one the client
  // was told to trust.
  for (const Case c : {Case{&served, true}, Case{&other, false}}) {
    HttpClient client(trusting(*c.trusted));
    auto sink = std::make_shared<RecordingSink>();
    auto exchange = client.send(get(server.url("/latest.json")), sink);
    finish(exchange);
    if (c.succeeds) {
      ASSERT_FALSE(exchange->completion().hasError()) << errorText(exchange->completion().error());
      EXPECT_EQ(sink->body, R"({"version":"1.0.0"})");
    } else {
      ASSERT_TRUE(exchange->completion().hasError());
      EXPECT_EQ(kindOf(exchange->completion().error()), HttpErrorKind::tls);
    }
  }
}

TEST_F(HttpClientTest, ARefusedConnectionIsASocketError) {
  HttpClient client;
  auto exchange =
      client.send(get("http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort()) + "/x"),
                  std::make_shared<RecordingSink>());
  finish(exchange);
  ASSERT_TRUE(exchange->response().hasError());
  EXPECT_EQ(kindOf(exchange->completion().error()), HttpErrorKind::socket);
}

// Adds a server that stops in two places, before the response and in the middle of the body, for
// the tests of time-outs, abort and close.
class StallingServerTest : public HttpClientTest {
 protected:
  void SetUp() override {
    // Needed for the scheduler instance, which the base class installs.
    HttpClientTest::SetUp();
    // 1000 bytes of a 4000-byte body, then nothing until the server goes away.
    server.get("/stall-body", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(4000, "application/pdf",
                               [this](size_t offset, size_t, httplib::DataSink& sink) {
                                 // The provider is called again with the next offset: at 0 it
                                 // writes 1000 bytes, at 1000 it blocks until the release and then
                                 // gives up with false.
                                 if (offset == 0)
                                   return sink.write(std::string(1000, 'x').data(), 1000);
                                 server.waitForRelease();
                                 return false;
                               });
    });
    // No response at all until the server goes away.
    server.get("/stall-head", [this](const httplib::Request&, httplib::Response& res) {
      // Blocks the handler, so not even the status line is sent while the client waits.
      server.waitForRelease();
      res.set_content("late", "text/plain");
    });
  }
  LoopbackServer server;
};

TEST_F(StallingServerTest, ABodyThatStopsFlowingTimesOut) {
  HttpClient client;
  auto sink = std::make_shared<RecordingSink>();
  auto exchange = client.send(get(server.url("/stall-body"),
                                  [](HttpRequest& r) { r.inactivityTimeout = milliseconds(300); }),
                              sink);
  finish(exchange);
  // The head came before the stall, so the response succeeds although the completion fails.
  EXPECT_EQ(exchange->response().get().status, 200);
  ASSERT_TRUE(exchange->completion().hasError());
  EXPECT_EQ(kindOf(exchange->completion().error()), HttpErrorKind::timeout);
  EXPECT_EQ(phaseOf(exchange->completion().error()), HttpTimeoutPhase::inactivity);
  // What arrived before the stall has been handed over, but onEnd() is not called, so a sink can
  // tell a cut body from a whole one.
  EXPECT_EQ(sink->body.size(), 1000u);
  EXPECT_FALSE(sink->ended);
}

TEST_F(StallingServerTest, AMissingResponseTimesOut) {
  HttpClient client;
  auto exchange = client.send(
      get(server.url("/stall-head"), [](HttpRequest& r) { r.responseTimeout = milliseconds(300); }),
      std::make_shared<RecordingSink>());
  finish(exchange);
  ASSERT_TRUE(exchange->response().hasError());
  EXPECT_EQ(phaseOf(exchange->completion().error()), HttpTimeoutPhase::response);
}

TEST_F(StallingServerTest, AbortFromAnotherThreadEndsTheExchange) {
  HttpClient client;
  auto sink = std::make_shared<RecordingSink>();
  auto exchange = client.send(get(server.url("/stall-body")), sink);
  // Waits for the head, so the abort hits an exchange that is already in its body.
  ASSERT_TRUE(scheduler.runUntil([&] { return exchange->response().isDone(); }));
  // The thread holds its own reference to the exchange, and joining it ensures that abort() has
  // returned before the test goes on.
  std::thread([exchange] { exchange->abort(); }).join();
  finish(exchange);
  ASSERT_TRUE(exchange->completion().hasError());
  EXPECT_EQ(kindOf(exchange->completion().error()), HttpErrorKind::aborted);
}

TEST_F(StallingServerTest, AForcedCloseAbortsRunningExchangesAndRefusesNewOnes) {
  HttpClient client;
  auto exchange = client.send(get(server.url("/stall-head")), std::make_shared<RecordingSink>());
  client.close(/*force=*/true);
  // The abort still ends in a posted result, so the exchange has to be pumped to its completion
  // after close() has returned.
  finish(exchange);
  EXPECT_EQ(kindOf(exchange->completion().error()), HttpErrorKind::aborted);

  auto refused = client.send(get(server.url("/stall-head")), std::make_shared<RecordingSink>());
  // A request after the close fails within send() and with the kind other, which sets it apart
  // from a running exchange that was aborted.
  ASSERT_TRUE(refused->completion().hasError());
  EXPECT_EQ(kindOf(refused->completion().error()), HttpErrorKind::other);
}

TEST_F(HttpClientTest, TheSinkCanFailOrStopTheExchange) {
  LoopbackServer server;
  const std::string bytes = pattern(2 * 1024 * 1024);
  server.getContent("/book.pdf", bytes, "application/pdf");

  HttpClient client;
  auto failing = std::make_shared<RecordingSink>();
  failing->throwOnData = true;
  auto failed = client.send(get(server.url("/book.pdf")), failing);
  finish(failed);
  ASSERT_TRUE(failed->completion().hasError());
  // The sink's own exception reaches the caller with its text, not wrapped in an HTTP error.
  EXPECT_EQ(errorText(failed->completion().error()), "disk full");
  EXPECT_FALSE(failing->ended);

  // Uses the same client again, so the failed exchange before must not have left it unusable.
  auto stopping = std::make_shared<RecordingSink>();
  stopping->stopAfter = 1;
  auto stopped = client.send(get(server.url("/book.pdf")), stopping);
  finish(stopped);
  // Stopping is a choice of the sink and no error: the completion succeeds and onEnd() is called,
  // though the body is incomplete. After a thrown exception neither holds.
  ASSERT_FALSE(stopped->completion().hasError());
  EXPECT_EQ(stopping->chunks, 1);
  EXPECT_LT(stopping->body.size(), bytes.size());
  EXPECT_TRUE(stopping->ended);
}

}  // namespace
}  // namespace vv
