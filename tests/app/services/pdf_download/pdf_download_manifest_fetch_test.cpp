// The remote manifest: bodies that are not a usable manifest, and networks that fail. A manifest
// failure never touches a verified cache and never requests the PDF.

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>

#include "app/platform/http/support/raw_server.h"
#include "app/services/pdf_download/pdf_download_fixture.h"

namespace vv {
namespace {

using testing::bookBytes;
using testing::manifestFor;

// Runs the service's background refresh against loopback servers that send bad manifests, stall,
// redirect or present certificates, then checks the snapshot, the log lines and the request
// counters. SetUp puts a matching book in the cache before the service starts, so a test can show
// that a failed refresh leaves it in place. Tests that need another address or other collaborators
// build a second service with serviceFor, refresh it with refreshOther and hand it to
// expectCacheKept. That second service works on the fixture's preferences and scheduler, and the
// helpers wait by running this scheduler until the future is done.
class PdfManifestFetchTest : public testing::PdfDownloadServiceTest {
 public:
  // A verified copy in the cache, to show it survives every failure.
  void SetUp() override {
    const std::string bytes = bookBytes(30000);
    // The manifest is made from the same bytes as the file, and both are in place before
    // initialize(), so the service already has a cached book when a test begins.
    seedCache(bytes, manifestFor(bytes, "1"));
    initialize();
  }

  // Another service on the same cache and preferences, for `config`, with `given` (the
  // fixture's by default) and shorter network limits.
  std::unique_ptr<PdfDownloadService> serviceFor(
      const PdfDocumentConfig& config, std::optional<PdfDownloadCollaborators> given = std::nullopt) {
    // The this-> is needed: the local variable has the same name as the fixture's method and would
    // otherwise hide it inside its own initializer.
    auto collaborators = given ? *given : this->collaborators();
    // Set after the copy, so it also replaces the timeout of collaborators passed in by the test.
    // The tests with silent servers rely on it to end quickly.
    collaborators.networkTimeout = std::chrono::milliseconds(300);
    auto other = std::make_unique<PdfDownloadService>(preferences, config, scheduler, collaborators);
    auto done = other->initialize();
    // This has to be an EXPECT, because the fatal ASSERT macros need a function that returns void
    // and this one returns the service.
    EXPECT_TRUE(scheduler.runUntil([&] { return done.isDone(); }));
    return other;
  }

  void refreshOther(PdfDownloadService& other) {
    auto done = other.refreshInBackground();
    // A fatal failure here leaves only this helper; the calling test goes on with its own checks.
    ASSERT_TRUE(scheduler.runUntil([&] { return done.isDone(); }));
  }

  void expectCacheKept() { expectCacheKept(service()); }
  void expectCacheKept(PdfDownloadService& service) {
    const auto& snapshot = service.snapshot();
    EXPECT_TRUE(snapshot.hasCachedPdf);
    // The snapshot carries an absolute path, so the fixture's path is made absolute before the two
    // are compared.
    EXPECT_EQ(snapshot.cachedFilePath, std::filesystem::absolute(cachedPdf()).string());
    EXPECT_FALSE(snapshot.isCheckingForUpdates);
    EXPECT_FALSE(snapshot.isDownloading);
    // The failed refresh must leave no progress behind either: zero bytes and no total, not the
    // last values it had reached.
    EXPECT_EQ(snapshot.downloadedBytes, 0);
    EXPECT_FALSE(snapshot.totalBytes);
  }
};

// It has the form of a real hash, 64 lowercase hex digits, so a manifest that uses it is refused
// for its other defect and not for the hash.
const std::string kHash = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

TEST_F(PdfManifestFetchTest, UnusableManifestsAreServerFailuresWithTheirMessages) {
  const std::string notJson(300, 'x');
  // A preview holds at most the first 200 characters; the body has 300, so it is cut and ends in
  // an ellipsis.
  const std::string preview200 = std::string(200, 'x') + "…";
  const std::string maxSize = std::to_string(PdfDownloadManifest::kMaxSize);
  const std::string maxBytes = std::to_string(PdfDownloadManifest::kMaxJsonBytes);
  // This is valid JSON with good required fields. The notes alone are as long as the limit, so the
  // keys around them push the body over it, and length is the only reason to refuse it.
  const std::string padded = R"({"version":"1","sha256":")" + kHash + R"(","size":5,"notes":")" +
                             std::string(PdfDownloadManifest::kMaxJsonBytes, 'n') + "\"}";
  // The leading white space checks that HTML is recognized even when the tag is not the first
  // character. The expected preview keeps that white space.
  const std::string html = "  \n\t<html><body>Sign in to the hotel Wi-Fi</body></html>";
  struct Case {
    std::string body;
    std::string message;
    std::string logged;  // the error line's text, when it differs from the message
  };
  // The bodies fail at different stages: some are not JSON, some lack a field of the right type,
  // some break a rule on a value. A size of 1.0 is a JSON float and fails as a payload, while 0 is
  // an integer and fails the range rule. kMaxSize + 1 is the smallest size over the limit. The
  // last body has good required fields but nests 100 arrays under an extra key, and is still
  // refused.
  const std::vector<Case> cases = {
      {html, "Manifest response was HTML instead of JSON. Preview: " + html,
       "manifest parse failed: response was HTML. Preview: " + html},
      {"<!DOCTYPE html>", "Manifest response was HTML instead of JSON. Preview: <!DOCTYPE html>",
       "manifest parse failed: response was HTML. Preview: <!DOCTYPE html>"},
      {notJson, "Manifest response was not valid JSON. Preview: " + preview200,
       "manifest parse failed: response was not valid JSON. Preview: " + preview200},
      {"[1,2]", "Invalid PDF manifest payload.", ""},
      {R"({"version":"1","sha256":")" + kHash + R"(","size":1.0})", "Invalid PDF manifest payload.",
       ""},
      {R"({"version":"1","sha256":")" + kHash + R"("})", "Invalid PDF manifest payload.", ""},
      {R"({"version":"","sha256":")" + kHash + R"(","size":5})",
       "Manifest version must be a non-empty string.", ""},
      {R"({"version":"1","sha256":"0123456789ABCDEF0123456789abcdef0123456789abcdef0123456789abcdef","size":5})",
       "Manifest sha256 must be a 64-character lowercase hex string.", ""},
      {R"({"version":"1","sha256":")" + kHash + R"(","size":0})",
       "Manifest size must be a positive integer.", ""},
      // A book beyond the size limit could only fill the disk.
      {R"({"version":"1","sha256":")" + kHash + R"(","size":9223372036854775807})",
       "Manifest size must be at most " + maxSize + " bytes.", ""},
      {R"({"version":"1","sha256":")" + kHash + R"(","size":)" +
           std::to_string(PdfDownloadManifest::kMaxSize + 1) + "}",
       "Manifest size must be at most " + maxSize + " bytes.", ""},
      {"{\"version\":\"\xC3\x28\"}", "Manifest response was not valid UTF-8.",
       "manifest parse failed: response was not valid UTF-8."},
      {padded, "Manifest response was larger than " + maxBytes + " bytes.",
       "manifest fetch failed: response was larger than " + maxBytes + " bytes"},
      {R"({"version":"1","sha256":")" + kHash + R"(","size":5,"x":)" + std::string(100, '[') +
           std::string(100, ']') + "}",
       "Invalid PDF manifest payload.", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // One service goes through all the cases, so the log is emptied to keep an earlier case's
    // lines from satisfying the checks below.
    logs.clear();
    host.setManifestBody(c.body);
    refresh();
    expectCacheKept();
    EXPECT_EQ(service().snapshot().errorMessage, c.message);
    EXPECT_EQ(service().snapshot().failure, PdfDownloadFailure::server);
    const std::string logged = c.logged.empty() ? c.message : c.logged;
    // This line can differ from the message: for a parse or fetch failure it names the stage that
    // failed.
    EXPECT_TRUE(logs.contains("[PdfDownload] PdfDownload error: " + logged));
    // The refresh reports the failure itself too, as its last line.
    EXPECT_EQ(errorLines().back(), "[PdfDownload] PdfDownload error: " + c.message);
  }
  // Counted after the loop, so it covers the refreshes of all the cases together.
  EXPECT_EQ(host.pdfRequests(), 0);
}

TEST_F(PdfManifestFetchTest, AnErrorStatusIsAManifestRequestFailure) {
  // The body is not JSON either, yet the expected message is about the request: the status decides
  // before the body is parsed.
  host.setManifestBody("busy", 503);
  refresh();
  expectCacheKept();
  EXPECT_EQ(service().snapshot().errorMessage,
            "The Orvalis Handbook manifest request failed. Please retry.");
  EXPECT_EQ(service().snapshot().failure, PdfDownloadFailure::server);
  // The log names the address and the status, which the message shown to the user leaves out.
  EXPECT_TRUE(logs.contains("[PdfDownload] PdfDownload error: request failed for " +
                            server.url(testing::BookHost::kManifestPath) + " with status 503"));
  EXPECT_EQ(host.manifestRequests(), 1);  // no retries
}

TEST_F(PdfManifestFetchTest, AnEndlessManifestIsCutOffAtTheLimitAndReadOffTheUiThread) {
  // Each debug line with the thread that wrote it.
  std::mutex mutex;
  // Guarded by the mutex, since lines may arrive from a worker thread while the test's own thread
  // runs the scheduler.
  std::vector<std::pair<std::string, std::thread::id>> printed;
  // Kept for two uses: each line is still passed on to it, and it is put back at the end.
  const auto previous = currentDebugPrint();
  setDebugPrint([&](const std::string& message, std::optional<int> width) {
    {
      // The inner block releases the lock before the line is passed on, so the earlier printer
      // does not run while the mutex is held.
      std::lock_guard lock(mutex);
      printed.emplace_back(message, std::this_thread::get_id());
    }
    previous(message, width);
  });
  server.get("/endless.json", [](const httplib::Request&, httplib::Response& res) {
    // The provider is called again as long as it returns true, and it does not mark the stream as
    // done. A chunked answer also announces no length, so the client can notice the excess only by
    // counting what it receives.
    res.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink& sink) {
      const std::string chunk = "[" + std::string(4096, ' ');
      return sink.write(chunk.data(), chunk.size());  // until the client hangs up
    });
  });
  struct Case {
    std::string path;
    std::string message;
    std::string logged;
  };
  const std::string maxBytes = std::to_string(PdfDownloadManifest::kMaxJsonBytes);
  host.setManifestBody(std::string(300, 'x'));
  for (const auto& c :
       {Case{"/endless.json", "Manifest response was larger than " + maxBytes + " bytes.",
             "manifest fetch failed: response was larger than " + maxBytes + " bytes"},
        Case{testing::BookHost::kManifestPath,
             "Manifest response was not valid JSON. Preview: " + std::string(200, 'x') + "…",
             "manifest parse failed: response was not valid JSON. Preview: " +
                 std::string(200, 'x') + "…"}}) {
    SCOPED_TRACE(c.path);
    auto config = PdfDocumentConfig::handbook(server.baseUrl());
    // Only the manifest address changes; the rest of the configuration still points at the
    // fixture's host.
    config.manifestUrl = server.url(c.path);
    auto remote = serviceFor(config);
    refreshOther(*remote);
    expectCacheKept(*remote);
    EXPECT_EQ(remote->snapshot().errorMessage, c.message);
    EXPECT_EQ(remote->snapshot().failure, PdfDownloadFailure::server);
    std::lock_guard lock(mutex);
    // The two cases log different texts, so a match cannot be a line left over from the other
    // case.
    const auto line = std::find_if(printed.begin(), printed.end(), [&](const auto& p) {
      return p.first == "[PdfDownload] PdfDownload error: " + c.logged;
    });
    EXPECT_NE(line, printed.end());
    // The thread is checked just for the body that gets as far as being parsed. The endless one is
    // cut off while it is being fetched.
    if (line != printed.end() && c.path != "/endless.json") {
      EXPECT_NE(line->second, std::this_thread::get_id()) << "parsed on the UI thread";
    }
  }
  // The installed printer refers to local variables of this test, so it must be gone before they
  // are destroyed.
  setDebugPrint(previous);
  EXPECT_EQ(host.pdfRequests(), 0);
}

TEST_F(PdfManifestFetchTest, NoConnectionKeepsTheCachedBook) {
  auto offline = serviceFor(PdfDocumentConfig::handbook(
      "http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort())));
  refreshOther(*offline);
  expectCacheKept(*offline);
  EXPECT_EQ(offline->snapshot().errorMessage,
            "The Orvalis Handbook download failed. Please retry.");
  EXPECT_EQ(offline->snapshot().failure, PdfDownloadFailure::noConnection);
  // Fatal, because back() on an empty vector is undefined.
  ASSERT_FALSE(errorLines().empty());
  // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
  // system's own error text open.
  EXPECT_EQ(errorLines().back().rfind("[PdfDownload] PdfDownload error: connection failed: ", 0),
            0u);
}

TEST_F(PdfManifestFetchTest, ASilentServerTimesOut) {
  // The response goes out only after the handler returns, so while it waits the client does not
  // even get a status line.
  server.get("/silent/head.json", [this](const httplib::Request&, httplib::Response& res) {
    server.waitForRelease();
    res.set_content("{}", "application/json");
  });
  // The first bytes of the body come with the head, in one piece: were they to follow it, the
  // whole-manifest limit (as long as the silence limit) could pass first.
  testing::RawLoopbackServer stallingBody([](testing::RawConnection& c) {
    c.readRequestHead();
    // The head promises 100 bytes and 11 follow, so the client has a good status and then waits
    // for the remaining 89.
    c.send(
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n"
        "{\"version\":");
    c.pause(std::chrono::seconds(20));  // until the server goes away
  });
  struct Case {
    std::string url;
    std::string timeout;
  };
  // The log tells the two silences apart, one before the head and one within the body, while the
  // user gets the same message and failure for both.
  for (const auto& c :
       {Case{server.url("/silent/head.json"), "PDF request timed out."},
        Case{stallingBody.url("/silent/body.json"), "PDF manifest stream timed out."}}) {
    SCOPED_TRACE(c.url);
    auto config = PdfDocumentConfig::handbook(server.baseUrl());
    config.manifestUrl = c.url;
    auto silent = serviceFor(config);
    refreshOther(*silent);
    expectCacheKept(*silent);
    EXPECT_EQ(silent->snapshot().errorMessage,
              "The Orvalis Handbook request timed out. Please retry.");
    EXPECT_EQ(silent->snapshot().failure, PdfDownloadFailure::noConnection);
    EXPECT_EQ(errorLines().back(),
              "[PdfDownload] PdfDownload error: request timed out: " + c.timeout);
  }
}

TEST_F(PdfManifestFetchTest, AnUnexpectedErrorIsReportedWithWhatTheServiceWasDoing) {
  // A client that is already closed refuses every request with an error nobody plans for.
  auto given = collaborators();
  given.httpClientFactory = [this] {
    auto client = std::make_unique<HttpClient>(HttpClientOptions{}, scheduler);
    // Closed before it is handed over, so the request fails inside the client; the counter at the
    // end shows that the server saw none.
    client->close();
    return client;
  };
  auto closed = serviceFor(PdfDocumentConfig::handbook(server.baseUrl()), given);
  refreshOther(*closed);
  expectCacheKept(*closed);
  EXPECT_EQ(closed->snapshot().failure, PdfDownloadFailure::unknown);
  EXPECT_EQ(closed->snapshot().errorMessage,
            "The Orvalis Handbook download failed. Please retry.");
  // Comparing the whole vector also proves that the error was reported once, not again at another
  // level.
  EXPECT_EQ(reportedContexts,
            std::vector<std::string>{"while refreshing The Orvalis Handbook PDF cache"});
  EXPECT_EQ(host.manifestRequests(), 0);
}

TEST_F(PdfManifestFetchTest, CertificatesAreVerified) {
  testing::TestCertificate served;
  testing::TestCertificate other("Someone Else");
  testing::LoopbackServer secure(served);
  testing::BookHost secureHost(secure);
  const std::string bytes = bookBytes(30000);
  // The same bytes and version that SetUp put in the cache, so a refresh that succeeds finds
  // nothing new to download.
  secureHost.publish(bytes, "1");

  struct Case {
    const testing::TestCertificate* trusted;
    std::optional<PdfDownloadFailure> failure;
  };
  // Gives each case its own file name, so the second certificate does not overwrite the first.
  int pem = 0;
  for (const Case c :
       {Case{&served, std::nullopt}, Case{&other, PdfDownloadFailure::certificate}}) {
    auto remote = serviceFor(
        PdfDocumentConfig::handbook(secure.baseUrl()),
        collaboratorsTrusting(
            c.trusted->writePem(dir.file("trusted-" + std::to_string(++pem) + ".pem"))));
    refreshOther(*remote);
    // Both sides are optional: for the trusted certificate this demands that no failure is set.
    EXPECT_EQ(remote->snapshot().failure, c.failure);
    if (c.failure) {
      expectCacheKept(*remote);
      EXPECT_EQ(remote->snapshot().errorMessage,
                "The Orvalis Handbook download failed. Please retry.");
      EXPECT_EQ(errorLines().back().rfind(
                    "[PdfDownload] PdfDownload error: secure connection failed: ", 0),
                0u);
    } else {
      EXPECT_TRUE(remote->snapshot().hasCachedPdf);
      EXPECT_EQ(secureHost.pdfRequests(), 0);  // the same book is already cached
    }
  }
}

TEST_F(PdfManifestFetchTest, ARedirectAwayFromHttpsIsARefusedProtocolFailure) {
  testing::TestCertificate certificate;
  testing::LoopbackServer secure(certificate);
  // The route is registered once and reads this variable by reference, so each case must set its
  // target before it refreshes.
  std::string location;
  secure.get("/moved.json", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(location, 301);
  });
  struct Case {
    std::string location;
    std::string refusedHop;
  };
  int pem = 0;
  // The logged hop keeps scheme and host only. In the second case port 8080, the path and the
  // query are all dropped.
  for (const auto& c :
       {Case{"http://downloads.velvarine.example/latest.json?token=s3cret",
             "http://downloads.velvarine.example"},
        Case{"http://192.0.2.10:8080/documents/manifest.json?token=s3cret", "http://192.0.2.10"}}) {
    SCOPED_TRACE(c.location);
    logs.clear();
    location = c.location;
    auto config = PdfDocumentConfig::handbook(secure.baseUrl());
    config.manifestUrl = secure.url("/moved.json");
    // The server's own certificate is trusted here, so the first request gets through and the
    // failure comes from the redirect.
    auto remote = serviceFor(config, collaboratorsTrusting(certificate.writePem(
                                         dir.file("ca-" + std::to_string(++pem) + ".pem"))));
    refreshOther(*remote);
    expectCacheKept(*remote);
    EXPECT_EQ(remote->snapshot().failure, PdfDownloadFailure::noConnection);
    EXPECT_EQ(remote->snapshot().errorMessage,
              "The Orvalis Handbook download failed. Please retry.");
    const auto errors = errorLines();
    // Fatal, because both entries are indexed below. The first is written for the refused hop and
    // the second for the refresh that failed because of it.
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0], "[PdfDownload] PdfDownload error: redirect refused: " + c.refusedHop);
    EXPECT_EQ(errors[1].rfind("[PdfDownload] PdfDownload error: connection failed: ", 0), 0u);
    // The first line is compared in full, which already rules the token out; this one has an open
    // ending and needs its own check.
    EXPECT_EQ(errors[1].find("s3cret"), std::string::npos) << errors[1];
  }
}

}  // namespace
}  // namespace vv
