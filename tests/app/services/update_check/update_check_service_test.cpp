// The update check against a real release record on a loopback server.

#include "app/services/update_check/update_check_service.h"

#include <gtest/gtest.h>

#include "app/platform/http/download_host.h"
#include "app/platform/http/support/debug_capture.h"
#include "app/platform/http/support/loopback_server.h"
#include "app/platform/http/support/temp_dir.h"
#include "base/manual_scheduler.h"

namespace vv {
namespace {

using std::chrono::seconds;

// Runs the service against a local server under a manually driven scheduler. A test usually
// installs an answer for /latest.json, builds a service with the version that is supposed to be
// running, and lets check() drive the request to its end. The outcome is then read from two sides:
// the returned release and the last captured log line.
class UpdateCheckServiceTest : public ::testing::Test {
 public:
  UpdateCheckServiceTest() { Scheduler::setInstance(&scheduler); }
  ~UpdateCheckServiceTest() override { Scheduler::setInstance(nullptr); }

  // A service that fetches from `server` with the default fetch and runs `version` (`build`).
  std::unique_ptr<UpdateCheckService> serviceFor(testing::LoopbackServer& target,
                                                 const std::string& version = "1.4.0",
                                                 const std::string& build = "27",
                                                 HttpClientOptions options = {}) {
    // Options are captured by value because the service calls this function after serviceFor has
    // returned.
    auto fetch = [this, options](const std::string& address) {
      return UpdateCheckService::_defaultFetch(address, options, &scheduler);
    };
    auto info = [version, build] {
      return Future<PackageInfo>::ready(PackageInfo{"Velvarine", version, build});
    };
    return std::make_unique<UpdateCheckService>(preferences, fetch, info,
                                                target.url("/latest.json"), scheduler);
  }

  std::optional<AppRelease> check(UpdateCheckService& service) {
    auto done = service.findNewerRelease();
    EXPECT_TRUE(scheduler.runUntil([&] { return done.isDone(); }));
    // A failed check must end as an empty result, not as an error in the future, so an error here
    // fails the test.
    EXPECT_FALSE(done.hasError());
    return done.get();
  }

  std::string lastLine() const {
    // Lines with other prefixes are filtered out. The empty case needs its own answer because
    // back() on an empty list is undefined.
    auto lines = logs.linesStartingWith("[UpdateCheck]");
    return lines.empty() ? "" : lines.back();
  }

  ManualScheduler scheduler;
  MemoryPreferencesStore preferences;
  testing::LoopbackServer server;
  testing::DebugCapture logs;
};

TEST_F(UpdateCheckServiceTest, ANewerReleaseIsReturnedAndLogged) {
  server.getContent("/latest.json",
                    R"({"version":"1.4.0","build":28,"downloadPage":"https://dl.example/1.4.0"})");
  // The running application defaults to 1.4.0 (27), so the version parts tie and build 28 decides.
  auto service = serviceFor(server);
  EXPECT_EQ(check(*service), (AppRelease{"1.4.0", 28, "https://dl.example/1.4.0"}));
  EXPECT_EQ(lastLine(), "[UpdateCheck] 1.4.0 (28) is available.");
  EXPECT_EQ(server.lastHeader("/latest.json", "Accept"), "application/json");
}

TEST_F(UpdateCheckServiceTest, ASkippedReleaseIsStillReturned) {
  server.getContent("/latest.json", R"({"version":"1.5.0","build":3})");
  auto service = serviceFor(server);
  // The served record has no downloadPage, so its page differs from this one. The skip is still
  // recognised, because the stored label holds just version and build.
  const AppRelease release{"1.5.0", 3, "ignored"};
  EXPECT_FALSE(service->isSkipped(release));
  // One skipped release is stored at a time: the next call replaces 1.4.9 (1).
  service->skip(AppRelease{"1.4.9", 1, ""});
  service->skip(release);
  EXPECT_EQ(preferences.getString("update_check_service.skipped_release"), "1.5.0 (3)");
  EXPECT_TRUE(service->isSkipped(release));

  // Skipping changes the log line but not the result, so a caller that wants to stay silent has to
  // ask isSkipped itself.
  EXPECT_TRUE(check(*service).has_value());
  EXPECT_EQ(lastLine(), "[UpdateCheck] 1.5.0 (3) is available, skipped by the user.");
}

TEST_F(UpdateCheckServiceTest, AnOlderOrEqualReleaseMeansUpToDate) {
  struct Case {
    std::string record;
    std::string version;
    std::string build;
    std::string line;
  };
  // Up to date means that the record is not newer, not that the two are equal. In the third case
  // 1.4.0-beta cannot be parsed, so even 1.5.0 is not offered; in the last one nightly becomes 0
  // and ties with build 0.
  const std::vector<Case> cases = {
      {R"({"version":"1.4.0","build":27})", "1.4.0", "27",
       "[UpdateCheck] 1.4.0 (27) is up to date (latest: 1.4.0 (27))."},
      {R"({"version":"1.3.9","build":99})", "1.4.0", "27",
       "[UpdateCheck] 1.4.0 (27) is up to date (latest: 1.3.9 (99))."},
      {R"({"version":"1.5.0","build":1})", "1.4.0-beta", "27",
       "[UpdateCheck] 1.4.0-beta (27) is up to date (latest: 1.5.0 (1))."},
      // A build number that does not parse counts as 0.
      {R"({"version":"1.4.0","build":0})", "1.4.0", "nightly",
       "[UpdateCheck] 1.4.0 (0) is up to date (latest: 1.4.0 (0))."},
  };
  std::string record;
  // The handler reads the record through a reference at request time, so one registration serves
  // each case once the loop has assigned its text.
  server.get("/latest.json", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(record, "application/json");
  });
  for (const auto& c : cases) {
    record = c.record;
    auto service = serviceFor(server, c.version, c.build);
    EXPECT_FALSE(check(*service).has_value()) << c.record;
    EXPECT_EQ(lastLine(), c.line);
  }
}

TEST_F(UpdateCheckServiceTest, EveryFailureEndsInOneLineAndNoRelease) {
  struct Case {
    std::string body;
    int status;
    std::string line;  // expected start of the last line
  };
  const std::string address = server.url("/latest.json");
  // The failures come from different stages: HTTP status, record rules, JSON syntax and text
  // decoding. The last body holds byte C3, which opens a two-byte UTF-8 sequence, followed by 28,
  // which cannot continue it.
  const std::vector<Case> cases = {
      {"missing", 404, "[UpdateCheck] check failed: status 404, uri = " + address},
      {"[1,2]", 200, "[UpdateCheck] check failed: Invalid latest-release payload."},
      {R"({"version":"1.4","build":30})", 200,
       "[UpdateCheck] check failed: Invalid latest-release payload."},
      {R"({"version":"9.0.0","build":"30"})", 200,
       "[UpdateCheck] check failed: Invalid latest-release payload."},
      {"{not json", 200, "[UpdateCheck] check failed: [json.exception.parse_error"},
      {"{\"version\":\"\xC3\x28\"}", 200, "[UpdateCheck] check failed: Invalid UTF-8"},
  };
  Case current;
  server.get("/latest.json", [&](const httplib::Request&, httplib::Response& res) {
    res.status = current.status;
    res.set_content(current.body, "application/json");
  });
  for (const auto& c : cases) {
    current = c;
    auto service = serviceFor(server);
    EXPECT_FALSE(check(*service).has_value()) << c.body;
    // Only the start is compared, since the JSON parser's own message goes on after the expected
    // text.
    EXPECT_EQ(lastLine().rfind(c.line, 0), 0u) << lastLine();
  }
  EXPECT_FALSE(preferences.containsKey("update_check_service.skipped_release"));
}

TEST_F(UpdateCheckServiceTest, AnAnswerLargerThanAnyRecordIsNotReadOn) {
  const std::string limit = std::to_string(UpdateCheckService::kMaxRecordBytes);
  struct Case {
    std::string what;
    httplib::Server::Handler answer;
  };
  const std::vector<Case> cases = {
      {"announced",
       [](const httplib::Request&, httplib::Response& res) {
         // This is valid JSON with a newer version, so size is the only ground for refusing it.
         // The padding alone reaches the limit and the surrounding text pushes the body over it.
         res.set_content(R"({"version":"9.0.0","build":1,"notes":")" +
                             std::string(UpdateCheckService::kMaxRecordBytes, 'n') + "\"}",
                         "application/json");
       }},
      {"endless",
       [](const httplib::Request&, httplib::Response& res) {
         // Chunked transfer gives no length in advance, so the client has to count bytes as they
         // arrive. Waiting for the end of this body would never finish.
         res.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink& sink) {
           const std::string chunk(4096, ' ');
           return sink.write(chunk.data(), chunk.size());  // until the client hangs up
         });
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::LoopbackServer host;
    host.get("/latest.json", c.answer);
    auto service = serviceFor(host);
    EXPECT_FALSE(check(*service).has_value());
    EXPECT_EQ(lastLine(), "[UpdateCheck] check failed: Response body larger than " + limit +
                              " bytes, uri = " + host.url("/latest.json"));
  }
}

TEST_F(UpdateCheckServiceTest, NoConnectionIsACheckFailure) {
  auto service = std::make_unique<UpdateCheckService>(
      preferences,
      [this](const std::string& a) { return UpdateCheckService::_defaultFetch(a, {}, &scheduler); },
      [] {
        return Future<PackageInfo>::ready(PackageInfo{"Velvarine", "1.4.0", "27"});
      },
      "http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort()) + "/latest.json",
      scheduler);
  EXPECT_FALSE(check(*service).has_value());
  EXPECT_EQ(lastLine().rfind("[UpdateCheck] check failed: ", 0), 0u);
}

TEST_F(UpdateCheckServiceTest, FetchesOverHttpsFromATrustedHost) {
  testing::TestCertificate certificate;
  testing::LoopbackServer secure(certificate);
  testing::TempDir dir;
  secure.getContent("/latest.json", R"({"version":"2.0.0","build":1})");
  HttpClientOptions options;
  // The server's test certificate is accepted once its PEM file is named as the CA file.
  options.caFile = certificate.writePem(dir.file("ca.pem"));
  auto trusted = serviceFor(secure, "1.4.0", "27", options);
  EXPECT_EQ(check(*trusted)->version, "2.0.0");

  // Same server and record, but default options: the certificate is not accepted, and the check
  // ends like other failures, with no release and one log line.
  auto untrusted = serviceFor(secure);
  EXPECT_FALSE(check(*untrusted).has_value());
  EXPECT_EQ(lastLine().rfind("[UpdateCheck] check failed: ", 0), 0u);
}

TEST_F(UpdateCheckServiceTest, TheWholeFetchMustFinishInFifteenSeconds) {
  // This promise stays unresolved during the timed part, so only the service's own limit can end
  // the check.
  Promise<std::string> never;
  UpdateCheckService service(
      preferences, [never](const std::string&) { return never.future(); },
      [] {
        return Future<PackageInfo>::ready(PackageInfo{"Velvarine", "1.4.0", "27"});
      },
      "https://downloads.velvarine.example/latest.json", scheduler);
  auto done = service.findNewerRelease();
  // Time is moved by hand: at 14 seconds the check must still be waiting, and one more second
  // reaches the limit of 15.
  scheduler.advance(seconds(14));
  EXPECT_FALSE(done.isDone());
  scheduler.advance(seconds(1));
  ASSERT_TRUE(done.isDone());
  EXPECT_FALSE(done.get().has_value());
  EXPECT_EQ(lastLine().rfind("[UpdateCheck] check failed: ", 0), 0u);

  // A record arriving after the time-out changes nothing.
  const auto lines = logs.lines().size();
  never.resolve(R"({"version":"9.0.0","build":1})");
  EXPECT_EQ(logs.lines().size(), lines);
}

TEST_F(UpdateCheckServiceTest, TheReleaseRecordLivesOnTheDownloadHost) {
  UpdateCheckService service(preferences);
  EXPECT_EQ(service.releaseAddress(), downloadHostBaseUrl() + "/latest.json");
}

}  // namespace
}  // namespace vv
