// Download hosts that misbehave below HTTP: a PDF answer whose head is cut short or has no end,
// or whose body trickles. Each ends in its own failure, after the three attempts every transfer
// failure gets, and leaves no temporary file behind.

#include <gtest/gtest.h>

#include <atomic>

#include "app/platform/http/support/raw_server.h"
#include "app/services/pdf_download/pdf_download_fixture.h"

namespace vv {
namespace {

using std::chrono::milliseconds;
using testing::bookBytes;
using testing::manifestFor;
using testing::RawConnection;
using testing::RawLoopbackServer;

// Answers the handbook's manifest properly and its PDF with `pdf` (after the request's head).
class RawBookHost {
 public:
  // The handler captures this and counts in pdfRequests. That member is declared before server_,
  // so it is ready before the server can call the handler and is destroyed only after the server.
  // Keep that order.
  RawBookHost(std::string manifest, std::function<void(RawConnection&)> pdf)
      : server_([this, manifest, pdf](RawConnection& c) {
          const std::string head = c.readRequestHead();
          if (head.find(testing::BookHost::kManifestPath) != std::string::npos) {
            c.send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                   std::to_string(manifest.size()) + "\r\n\r\n" + manifest);
          } else {
            // Any request that is not for the manifest counts as one for the PDF, and it is
            // counted before the answer, so broken answers are included.
            ++pdfRequests;
            pdf(c);
          }
        }) {}
  std::string baseUrl() const { return server_.url(""); }
  std::atomic<int> pdfRequests{0};

 private:
  RawLoopbackServer server_;
};

class PdfDownloadHostileHostTest : public testing::PdfDownloadServiceTest {};

TEST_F(PdfDownloadHostileHostTest, EachMisbehaviourEndsInItsOwnFailureAfterThreeAttempts) {
  const std::string book = bookBytes(200);
  const auto manifest = manifestFor(book, "1");
  struct Case {
    std::string what;
    std::function<void(RawConnection&)> pdf;
    std::string message;
    std::string logged;  // start of each attempt's error line
  };
  const std::string failed = "The Orvalis Handbook download failed. Please retry.";
  const std::vector<Case> cases = {
      {"head cut short",
       [](RawConnection& c) { c.send("HTTP/1.1 200 OK\r\nContent-Type: applica"); }, failed,
       "download failed: Connection closed before the response head was complete"},
      {"head without end",
       [](RawConnection& c) {
         // The head never gets its closing blank line. One chunk is already 65536 bytes, so
         // together with the text before it the limit is passed at once; the loop stops early when
         // a send fails, which happens once the client hangs up.
         c.send("HTTP/1.1 200 OK\r\nX-Filler: ");
         const std::string chunk(64 * 1024, 'a');
         for (int i = 0; i < 160 && c.send(chunk); ++i) {  // 10 MB
         }
       },
       failed, "download failed: Response head larger than 65536 bytes"},
      {"body trickling a byte at a time",
       [&book](RawConnection& c) {
         if (!c.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(book.size()) +
                     "\r\n\r\n"))
           return;
         // At 50 ms a byte the 200 bytes would take about 10 s. Each gap is well below the 400 ms
         // network timeout, so only the low-speed rule can end this: some 6 bytes arrive in a 300
         // ms period that calls for 300.
         for (char byte : book) {
           if (!c.send(std::string(1, byte)) || !c.pause(milliseconds(50))) return;
         }
       },
       "The Orvalis Handbook download timed out. Please retry.",
       "download timed out: PDF download stream too slow."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    logs.clear();
    // A new host for each case, so its request count starts at zero. It is declared before the
    // service and therefore outlives it.
    RawBookHost raw(manifest.toJsonText(), c.pdf);
    auto given = collaborators();
    given.networkTimeout = milliseconds(400);
    given.lowSpeedPeriod = milliseconds(300);  // at 1 KiB/s: 300 bytes in each 300 ms
    PdfDownloadService other(preferences, PdfDocumentConfig::handbook(raw.baseUrl()), scheduler,
                             given);
    auto done = other.refreshInBackground();
    ASSERT_TRUE(scheduler.runUntil([&] { return done.isDone(); }, std::chrono::seconds(30)));

    EXPECT_EQ(other.snapshot().errorMessage, c.message);
    // The same failure kind for all three cases, the timeout included; only the message and the
    // log tell them apart.
    EXPECT_EQ(other.snapshot().failure, PdfDownloadFailure::noConnection);
    EXPECT_FALSE(other.snapshot().hasCachedPdf);
    EXPECT_EQ(raw.pdfRequests, 3);
    // Compares the start of the line only, so each case lists just the beginning of its logged
    // cause.
    const auto attempts = logs.linesStartingWith("[PdfDownload] PdfDownload error: " + c.logged);
    EXPECT_EQ(attempts.size(), 3u) << ::testing::PrintToString(logs.lines());
    EXPECT_EQ(logs.linesStartingWith("[PdfDownload] PdfDownload error: download attempt ").size(),
              3u);
    EXPECT_TRUE(cacheFiles().empty()) << ::testing::PrintToString(cacheFiles());
  }
}

}  // namespace
}  // namespace vv
