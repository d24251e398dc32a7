/*
 * Checks the page that stands in for a document until its PDF has been downloaded. A local HTTP
 * server provides the manifest and the file, and the service turns its answers into snapshots that
 * the page shows as preparing, downloading or failed. One test holds the transfer half way to look
 * at the sizes. The parameterised test provokes three kinds of failure and then presses Retry.
 */
#include "app/widgets/download_status/pdf_download_status_page.h"

#include <gtkmm/window.h>

#include "app/widgets/download_status/pdf_download_status_texts.h"
#include "app/widgets/download_status/status_view_fixture.h"

namespace vv::test {
namespace {

constexpr const char* kTitle = "The Orvalis Handbook";

class PdfDownloadStatusPageTest : public StatusViewTest {
 protected:
  // Without a service the page still needs a document configuration for its title, so it gets the
  // handbook's with a placeholder address. The default size is set before the window is shown,
  // leaving room for the progress bar's full width.
  PdfDownloadStatusPage& page(PdfDownloadService* service) {
    page_ = std::make_unique<PdfDownloadStatusPage>(
        service ? service->documentConfig() : PdfDocumentConfig::handbook("http://127.0.0.1:1"),
        service);
    window_.set_default_size(700, 500);
    window_.add(*page_);
    showAndWait(window_);
    return *page_;
  }
  // The page leaves the window and is destroyed before the base class tears down, since it may
  // still be following the service.
  void TearDown() override {
    if (page_) window_.remove();
    page_.reset();
    StatusViewTest::TearDown();
  }

  Gtk::Window window_;
  std::unique_ptr<PdfDownloadStatusPage> page_;
};

// Built when the program starts; kTitle is constexpr and so is ready by then.
const std::string kAvailableLater =
    std::string(kTitle) + " will become available after the first download completes.";

TEST_F(PdfDownloadStatusPageTest, WithoutAServiceItIsPreparing) {
  auto& p = page(nullptr);
  EXPECT_FALSE(p.showsFailure());
  EXPECT_TRUE(p.isIndeterminate());
  EXPECT_EQ(p.texts(), (std::vector<std::string>{"Preparing The Orvalis Handbook\u2026", kAvailableLater}));
  ASSERT_NE(p.progressBar(), nullptr);
  EXPECT_EQ(p.progressBar()->get_allocated_width(), PdfDownloadStatusPage::kProgressBarWidth);
}

TEST_F(PdfDownloadStatusPageTest, CheckingThenDownloadingWithSizes) {
  const std::string book = pdfBytes(3000000);
  // The server sends the first 1,500,000 of 3,000,000 bytes and holds the rest until the gate
  // opens, so the half-way state cannot rush past unseen.
  publish(book, true, 1500000);
  auto& p = page(&service());
  auto done = service().refreshInBackground();
  // The manifest check comes first: "Preparing", no fraction yet.
  EXPECT_EQ(p.texts().front(), "Preparing The Orvalis Handbook\u2026");
  // No main loop has run since the refresh began, so the page still shows the manifest check.
  EXPECT_TRUE(p.isIndeterminate());

  ASSERT_TRUE(runUntil([&] { return service().snapshot().downloadedBytes >= 1500000; }));
  drain();
  EXPECT_EQ(p.texts(), (std::vector<std::string>{"Downloading The Orvalis Handbook\u2026",
                                                 "1.5 MB of 3.0 MB", kAvailableLater}));
  EXPECT_FALSE(p.isIndeterminate());
  // 1,500,000 of 3,000,000 bytes is one half.
  EXPECT_NEAR(p.progressBar()->get_fraction(), 0.5, 1e-9);

  // The download cannot finish before this, so waiting for the refresh any earlier would time out.
  pdfGate().open();
  ASSERT_TRUE(runUntil([&] { return done.isDone(); }));
  EXPECT_TRUE(service().hasCachedPdf());
}

struct FailureCase {
  const char* name;
  PdfDownloadFailure failure;
};
// GoogleTest finds this overload by the argument's namespace and prints the case name instead of
// the struct's raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class PdfDownloadStatusFailureTest : public PdfDownloadStatusPageTest,
                                     public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PdfDownloadStatusFailureTest, ExplainsTheFailureAndRetryStartsARefresh) {
  const std::string book = pdfBytes(200000);
  std::string baseUrl;
  // Sets up one cause per failure: a port where nothing listens, a manifest answered with 503, or
  // a file that does not match its published hash. The last is the default branch, so a new
  // failure kind in the list below needs a case here.
  switch (GetParam().failure) {
    case PdfDownloadFailure::noConnection:
      baseUrl = "http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort());
      break;
    case PdfDownloadFailure::server:
      server_.getContent(kManifestPath, "unavailable", "text/plain", 503);
      break;
    default:
      publish(book, /*correctHash=*/false);
      break;
  }
  auto& p = page(&service(baseUrl));
  refreshAndWait();
  // Confirms that the setup caused the intended failure before the page's wording is judged.
  ASSERT_EQ(service().snapshot().failure, GetParam().failure);
  ASSERT_TRUE(p.showsFailure());
  EXPECT_EQ(p.texts(), (std::vector<std::string>{
                           std::string(kTitle) + " could not be downloaded",
                           pdfDownloadFailureExplanation(GetParam().failure)}));
  ASSERT_NE(p.retryButton(), nullptr);
  EXPECT_EQ(p.retryButton()->get_label(), "Retry");

  const int manifestRequests = server_.requestCount(kManifestPath);
  // The refresh's first snapshot (checking for updates) brings the preparing layout back; on
  // loopback the refresh may end before the click has returned, so the page is watched as it goes.
  bool sawPreparing = false;
  // The callback reads the page during the service's notification, so it relies on the page having
  // been updated first; the page was built before this listener was added.
  sigc::connection watch = service().addListener([&] {
    if (!p.showsFailure() && !p.texts().empty() &&
        p.texts().front() == "Preparing The Orvalis Handbook\u2026") {
      sawPreparing = true;
    }
  });
  click(*p.retryButton());
  refreshAndWait();
  // The callback refers to local variables, so it must be disconnected before they go out of
  // scope.
  watch.disconnect();
  EXPECT_TRUE(sawPreparing);
  EXPECT_TRUE(p.showsFailure());
  // With the closed port no request ever reaches server_, so its count cannot show the retry
  // there. For the others it must have grown; how often the manifest is fetched is left open.
  if (GetParam().failure != PdfDownloadFailure::noConnection) {
    EXPECT_GT(server_.requestCount(kManifestPath), manifestRequests);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, PdfDownloadStatusFailureTest,
    ::testing::Values(FailureCase{"noConnection", PdfDownloadFailure::noConnection},
                      FailureCase{"server", PdfDownloadFailure::server},
                      FailureCase{"invalidFile", PdfDownloadFailure::invalidFile}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vv::test
