// Downloading the PDF: streaming with progress, verification, attempts, and transfers that fail
// on the way.

#include <gtest/gtest.h>

#include <atomic>

#include "app/services/pdf_download/pdf_download_fixture.h"

namespace vv {
namespace {

using testing::bookBytes;
using testing::manifestFor;
using testing::readFile;

class PdfDownloadTransferTest : public testing::PdfDownloadServiceTest {
 public:
  // A service whose PDF address is `path` on the loopback host.
  PdfDownloadService& serviceWithPdfAt(const std::string& path) {
    // Only the PDF address is changed; the manifest is still fetched from the place the handbook
    // configuration gives, so host.publish keeps working with it.
    auto config = PdfDocumentConfig::handbook(server.baseUrl());
    config.pdfUrl = server.url(path);
    return service(config);
  }

  // Shared ending for downloads that fail three times: the same message must stand in each attempt
  // line, in the last error line and in the snapshot. The log must hold only the current refresh,
  // since exactly three attempt lines are counted.
  void expectThreeFailedAttempts(const std::string& message) {
    const auto attempts =
        logs.linesStartingWith("[PdfDownload] PdfDownload error: download attempt ");
    ASSERT_EQ(attempts.size(), 3u);
    for (int n = 1; n <= 3; ++n) {
      EXPECT_EQ(attempts[n - 1], "[PdfDownload] PdfDownload error: download attempt " +
                                     std::to_string(n) + " failed: " + message);
    }
    EXPECT_EQ(errorLines().back(), "[PdfDownload] PdfDownload error: " + message);
    EXPECT_EQ(service().snapshot().errorMessage, message);
    EXPECT_FALSE(service().snapshot().hasCachedPdf);
    EXPECT_FALSE(service().snapshot().isDownloading);
    EXPECT_FALSE(service().snapshot().isCheckingForUpdates);
    EXPECT_EQ(service().snapshot().downloadedBytes, 0);
    // Every attempt cleaned up after itself.
    EXPECT_TRUE(cacheFiles().empty()) << ::testing::PrintToString(cacheFiles());
  }
};

TEST_F(PdfDownloadTransferTest, DownloadsVerifiesAndCommitsTheBook) {
  // 3,145,733 bytes is not a multiple of any usual buffer size, so the last piece is a short one,
  // and losing it would show in the file comparison.
  const std::string bytes = bookBytes(3 * 1024 * 1024 + 5);
  const auto manifest = host.publish(bytes, "2024.1");
  refresh();

  const auto& snapshot = service().snapshot();
  EXPECT_TRUE(snapshot.hasCachedPdf);
  EXPECT_EQ(snapshot.cachedFilePath, std::filesystem::absolute(cachedPdf()).string());
  EXPECT_FALSE(snapshot.isDownloading);
  EXPECT_FALSE(snapshot.isCheckingForUpdates);
  EXPECT_FALSE(snapshot.errorMessage);
  EXPECT_EQ(snapshot.downloadedBytes, 0);
  EXPECT_FALSE(snapshot.totalBytes);

  EXPECT_EQ(readFile(cachedPdf()), bytes);
  // The same manifest text is kept twice, beside the PDF and in the preferences, and both must
  // match the served one byte for byte.
  EXPECT_EQ(readFile(sidecar()), manifest.toJsonText());
  EXPECT_EQ(preferences.getString(kPreferenceKey), manifest.toJsonText());
  EXPECT_EQ(cacheFiles(), (std::vector<std::string>{"the_orvalis_handbook.manifest.json",
                                                    "the_orvalis_handbook.pdf"}));

  // The first 16 characters of the hash become the v parameter, so a book with other contents gets
  // another address.
  const std::string address =
      server.url(testing::BookHost::kPdfPath) + "?v=" + manifest.sha256.substr(0, 16);
  EXPECT_TRUE(logs.contains("[PdfDownload] Downloading the_orvalis_handbook.pdf from " + address));
  EXPECT_TRUE(logs.contains("[PdfDownload] Saving the_orvalis_handbook.pdf into " +
                            cacheDirectory().string()));
  EXPECT_TRUE(errorLines().empty());
  EXPECT_EQ(server.lastHeader(testing::BookHost::kPdfPath, "Accept"), "application/json, */*");
}

TEST_F(PdfDownloadTransferTest, ProgressIsPublishedInWholePercentSteps) {
  const std::string bytes = bookBytes(4 * 1024 * 1024);
  host.publish(bytes, "1");
  refresh();

  std::vector<int64_t> published;
  for (const auto& s : snapshots) {
    // Consecutive snapshots with the same byte count are collapsed first, so that the strict
    // comparison below sees only real steps.
    if (s.isDownloading && s.downloadedBytes > 0 &&
        (published.empty() || published.back() != s.downloadedBytes)) {
      published.push_back(s.downloadedBytes);
      EXPECT_EQ(s.totalBytes, static_cast<int64_t>(bytes.size()));
    }
  }
  ASSERT_FALSE(published.empty());
  // Integer division rounds down: of 4,194,304 bytes, 41,943 still count as 0 percent and 41,944
  // as 1, so the first progress published must be at least 41,944 bytes.
  EXPECT_GE(published.front() * 100 / static_cast<int64_t>(bytes.size()), 1);
  for (size_t i = 1; i < published.size(); ++i) {
    // Growth in bytes alone is not enough. A step from 50,000 to 80,000 bytes stays at 1 percent
    // and would fail here, while 84,000 reaches 2.
    EXPECT_GT(published[i] * 100 / static_cast<int64_t>(bytes.size()),
              published[i - 1] * 100 / static_cast<int64_t>(bytes.size()));
  }
  EXPECT_EQ(published.back(), static_cast<int64_t>(bytes.size()));
}

TEST_F(PdfDownloadTransferTest, BodiesThatDoNotVerifyFailAfterThreeAttempts) {
  const std::string good = bookBytes(40000);
  std::string notPdf = good;
  // Spoils the signature but keeps the length, and the manifest is computed from the changed
  // bytes, so hash and size match and only the header check can reject the file.
  notPdf.replace(0, 4, "%PDX");
  // message is the text the snapshot ends up with, repeated by each attempt; logged is the
  // detailed reason, expected once per attempt.
  struct Case {
    const char* name;
    PdfDownloadManifest manifest;
    std::string served;
    std::string message;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {"wrong hash and wrong length", manifestFor(good, "1"), bookBytes(30000, 7),
       "The downloaded Handbook PDF failed checksum validation.",
       "verification failed: checksum mismatch for the_orvalis_handbook.pdf"},
      {"truncated", manifestFor(good, "1"), good.substr(0, 20000),
       "The downloaded Handbook PDF failed checksum validation.",
       "verification failed: checksum mismatch for the_orvalis_handbook.pdf"},
      {"matching but not a PDF", manifestFor(notPdf, "1"), notPdf,
       "The downloaded Handbook file was not a valid PDF.",
       "verification failed: invalid PDF header for the_orvalis_handbook.pdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same service runs through all the cases, so lines left from the previous one would spoil
    // the counts of three below.
    logs.clear();
    host.setManifestBody(c.manifest.toJsonText());
    host.setPdf(c.served);
    refresh();
    EXPECT_EQ(service().snapshot().failure, PdfDownloadFailure::invalidFile);
    EXPECT_EQ(logs.linesStartingWith("[PdfDownload] PdfDownload error: " + c.logged).size(), 3u);
    expectThreeFailedAttempts(c.message);
  }
}

TEST_F(PdfDownloadTransferTest, AMissingPdfIsAServerFailureAfterThreeAttempts) {
  const auto manifest = host.publish(bookBytes(40000), "1");
  // Replaces only the PDF, so the manifest is still accepted and the failure arises in the
  // download itself.
  host.setPdf("gone", 404);
  refresh();
  EXPECT_EQ(host.pdfRequests(), 3);
  EXPECT_EQ(service().snapshot().failure, PdfDownloadFailure::server);
  const std::string address =
      server.url(testing::BookHost::kPdfPath) + "?v=" + manifest.sha256.substr(0, 16);
  EXPECT_EQ(logs.linesStartingWith("[PdfDownload] PdfDownload error: request failed for " +
                                   address + " with status 404")
                .size(),
            3u);
  expectThreeFailedAttempts("The Orvalis Handbook download failed. Please retry.");
}

TEST_F(PdfDownloadTransferTest, TheVersionParameterJoinsAConfiguredQuery) {
  const auto manifest = host.publish(bookBytes(40000), "1");
  // The configured query already has a v. The new hash value must take its place rather than be
  // added as a second v, and lang must survive.
  serviceWithPdfAt(std::string(testing::BookHost::kPdfPath) + "?lang=en&v=old");
  refresh();
  EXPECT_TRUE(service().snapshot().hasCachedPdf);
  EXPECT_EQ(server.requestTargets(testing::BookHost::kPdfPath),
            std::vector<std::string>{std::string(testing::BookHost::kPdfPath) +
                                     "?lang=en&v=" + manifest.sha256.substr(0, 16)});
}

TEST_F(PdfDownloadTransferTest, AStalledBodyTimesOutEveryAttempt) {
  const std::string bytes = bookBytes(100000);
  host.publish(bytes, "1");
  // bytes is captured by value in both lambdas because the content provider runs after the handler
  // has returned.
  server.get("/stalling.pdf", [this, bytes](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(bytes.size(), "application/pdf",
                             [this, bytes](size_t offset, size_t, httplib::DataSink& sink) {
                               // The first call sends 50,000 of the announced 100,000 bytes; the
                               // next one blocks until the server is released, so the client is
                               // left waiting on an open connection.
                               if (offset == 0) return sink.write(bytes.data(), bytes.size() / 2);
                               server.waitForRelease();
                               return false;
                             });
  });
  serviceWithPdfAt("/stalling.pdf");
  refresh();
  EXPECT_EQ(server.requestCount("/stalling.pdf"), 3);
  EXPECT_EQ(service().snapshot().failure, PdfDownloadFailure::noConnection);
  EXPECT_EQ(logs.linesStartingWith("[PdfDownload] PdfDownload error: download timed out: "
                                   "PDF download stream timed out.")
                .size(),
            3u);
  expectThreeFailedAttempts("The Orvalis Handbook download timed out. Please retry.");
}

TEST_F(PdfDownloadTransferTest, ARedirectToPlainHttpIsRefused) {
  testing::TestCertificate certificate;
  testing::LoopbackServer secure(certificate);
  testing::BookHost secureHost(secure);
  const auto manifest = secureHost.publish(bookBytes(40000), "1");
  secure.get("/moved.pdf", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(
        "http://downloads.velvarine.example/documents/the-orvalis-handbook.pdf?token=s3cret", 302);
  });
  auto config = PdfDocumentConfig::handbook(secure.baseUrl());
  config.pdfUrl = secure.url("/moved.pdf");
  // The test certificate is trusted, so the secure connection succeeds and the redirect itself is
  // what gets refused.
  auto& remote = service(config, collaboratorsTrusting(certificate.writePem(dir.file("ca.pem"))));
  refresh();
  // Three hits on the first address: a refusal ends one attempt, not the whole download.
  EXPECT_EQ(secure.requestCount("/moved.pdf"), 3);
  // The server sent us where we may not go: a protocol failure, not a certificate problem.
  EXPECT_EQ(remote.snapshot().failure, PdfDownloadFailure::noConnection);
  EXPECT_EQ(logs.linesStartingWith("[PdfDownload] PdfDownload error: download failed: ").size(),
            3u);
  // Only the scheme and host of the target are logged; path and query are left out, as a query may
  // carry a token.
  EXPECT_EQ(logs.linesStartingWith("[PdfDownload] PdfDownload error: redirect refused: "),
            std::vector<std::string>(3,
                                     "[PdfDownload] PdfDownload error: redirect refused: "
                                     "http://downloads.velvarine.example"));
  for (const auto& line : logs.linesStartingWith("[PdfDownload]")) {
    EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
  }
  expectThreeFailedAttempts("The Orvalis Handbook download failed. Please retry.");
}

TEST_F(PdfDownloadTransferTest, ABodyLongerThanAnnouncedIsCutOffAndFailsTheChecksum) {
  const std::string bytes = bookBytes(100000);
  host.publish(bytes, "1");
  // An endless body (capped at 1 GiB so that a broken client cannot hang the test).
  std::atomic<size_t> written{0};
  server.get("/endless.pdf", [&](const httplib::Request&, httplib::Response& res) {
    // Restarted with each request, so the final value belongs to the last attempt. The counter is
    // atomic because the server writes it on its own thread while the test reads it.
    written = 0;
    res.set_chunked_content_provider("application/pdf", [&](size_t, httplib::DataSink& sink) {
      const std::string chunk = bookBytes(64 * 1024);
      // write fails once the client has hung up, which ends the body. Until then each call adds
      // 65,536 bytes, up to the cap.
      if (written > (size_t(1) << 30) || !sink.write(chunk.data(), chunk.size())) return false;
      written += chunk.size();
      return true;
    });
  });
  serviceWithPdfAt("/endless.pdf");
  refresh();
  EXPECT_EQ(service().snapshot().failure, PdfDownloadFailure::invalidFile);
  // 64 MiB is far above the announced 100,000 bytes, which leaves room for data already in socket
  // buffers, and far below the 1 GiB that a client reading to the end would take.
  EXPECT_LT(written.load(), size_t(64) << 20);
  expectThreeFailedAttempts("The downloaded Handbook PDF failed checksum validation.");
}

}  // namespace
}  // namespace vv
