// The books in the resources hub as the program builds it, against a real download service and a
// loopback book host serving the generated handbook: the download shows its status until a
// verified copy exists, then the book itself without the user doing anything; a failed download
// explains itself and "Retry" recovers; a failing refresh leaves a verified book on screen; and
// switching to another entry and back keeps the book on its page.

#include <gtest/gtest.h>

#include <atomic>

#include "app/controllers/pdf/pdf_navigation_session_state.h"
#include "app/controllers/pdf/pdf_viewer_controller_holders.h"
#include "app/controllers/settings/pdf_navigation_settings_controller.h"
#include "app/controllers/shortcuts/shortcut_overrides.h"
#include "app/navigation/app_destination.h"
#include "app/pages/embedded_pdf/embedded_pdf_view_page.h"
#include "app/pages/embedded_pdf/pdf_startup.h"
#include "app/pages/page_registry.h"
#include "app/platform/test_files.h"
#include "app/shortcuts/gtk/app_action_dispatcher.h"
#include "app/toolkit/route_overlay.h"
#include "app/widgets/download_status/pdf_download_status_icon.h"
#include "app/widgets/download_status/pdf_download_status_page.h"
#include "app/widgets/download_status/status_view_fixture.h"

namespace vv::test {
namespace {

// The fixture joins a real download service to a local server whose behaviour each test steers
// through two flags and a gate. Tests set the flags before starting a refresh, then run the main
// loop until the hub's handbook panel has caught up with the service.
class ResourcesHubBooksTest : public StatusViewTest {
 protected:
  static void SetUpTestSuite() {
    // Suite setup runs even when the tests will be skipped for want of a display, so it has to
    // check for one itself.
    if (!gtkAvailable()) return;
    initializePdfEngineForStartup();
    installPdfViewerControllerFactory();
  }

  void SetUp() override {
    StatusViewTest::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the rest of
    // the setup would still run.
    if (IsSkipped()) return;
    book_ = readFile(std::string(VV_SAMPLES_DIR) + "/the-orvalis-handbook.pdf");
    // A size check stops the test here if the sample book is missing or cut short, instead of
    // letting it fail later in the download.
    ASSERT_GT(book_.size(), 100000u);
    // The manifest answers 503 while `hostFails_`; the book stops half-way until the gate opens
    // while `holdHalfWay_`.
    server_.get(kManifestPath, [this](const httplib::Request&, httplib::Response& res) {
      // The flag is read on every request, so a test can make the host fail or recover between two
      // refreshes without touching the server.
      if (hostFails_) {
        res.status = 503;
        return;
      }
      res.set_content(manifestJson(book_), "application/json");
    });
    // The handler and its content provider hold their own shared pointers to the gate, so it stays
    // valid for a response that is still being sent.
    pdfGate_ = std::make_shared<Gate>();
    server_.get(kPdfPath, [this, gate = pdfGate_](const httplib::Request&, httplib::Response& res) {
      // The flag is sampled once per request, so one response keeps the same behaviour from its
      // first byte to its last.
      const bool hold = holdHalfWay_;
      res.set_content_provider(
          book_.size(), "application/pdf",
          [this, gate, hold](size_t offset, size_t length, httplib::DataSink& sink) {
            // Chunks are at most 64 KiB, and while holding, the one that would cross the middle is
            // cut to end there. With 150,000 bytes the calls send up to 65,536, then up to 75,000,
            // and the next call, at offset 75,000, waits for the gate. The client thus has the
            // first half before the transfer stalls.
            const size_t half = book_.size() / 2;
            if (hold && offset >= half) gate->wait();
            size_t end = std::min(offset + std::min<size_t>(length, 64 * 1024), book_.size());
            if (hold && offset < half) end = std::min(end, half);
            sink.write(book_.data() + offset, end - offset);
            return true;
          });
    });

    navigationSettings_ = std::make_unique<PdfNavigationSettingsController>(
        PdfNavigationTabId::tableOfContent, PdfPageDistribution::verticalSingle, true,
        PdfNavigationSessionState::applyDefaultTab,
        PdfNavigationSessionState::applyDefaultPageDistribution, preferences_);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1000, 700);
    overlay_ = Gtk::make_managed<RouteOverlay>(*scheduler_);
    window_->add(*overlay_);
    dispatcher_ = std::make_unique<AppActionDispatcher>(*overlay_, shortcuts_);
  }

  void TearDown() override {
    // A test that ended early may have left a server thread waiting at the gate. Opening it first
    // lets that response finish before the base fixture is torn down.
    if (pdfGate_) pdfGate_->open();
    // Destroying the window also destroys the managed overlay and the hub inside it, which is why
    // the raw pointer to the hub is cleared below.
    window_.reset();
    dispatcher_.reset();
    hub_ = nullptr;
    drain();
    StatusViewTest::TearDown();
  }

  // Builds the hub through the registry, as the page of its root destination, with the handbook
  // entry chosen from the start. The registry is local and gone on return, while the page lives on
  // in the overlay.
  void showHub() {
    ResourcesHubPageDependencies deps;
    deps.resourcesMenuSettings = &menuSettings_;
    deps.shortcuts = &shortcuts_;
    deps.scheduler = scheduler_.get();
    deps.session = &session_;
    ResourcesPanelServices panels;
    panels.pdfNavigationSettings = navigationSettings_.get();
    ResourcesHubPageInputs inputs;
    inputs.initialSubDestinationIndex = kResourcesHandbookIndex;
    inputs.selectedSubDestinationIndex = kResourcesHandbookIndex;
    inputs.handbookPdfDownloadService = &service();
    PageRegistryDependencies pages;
    pages.resourcesHub = std::move(deps);
    pages.resourcesPanels = std::move(panels);
    PageRegistry registry(std::move(pages));
    PageInputs pageInputs;
    pageInputs.resourcesHub = inputs;
    hub_ = dynamic_cast<ResourcesHubPage*>(registry.build(kResourcesDestinationIndex, pageInputs));
    ASSERT_NE(hub_, nullptr);
    overlay_->setPage(*hub_);
    showAndWait(*window_);
  }

  Gtk::Widget& handbookPanel() { return hub_->panel(kResourcesHandbookIndex); }
  // These finders search the widget tree afresh on each call and give null when nothing matches.
  // Their results should not be kept across a change of status, since the panel swaps the status
  // page for the book.
  EmbeddedPdfViewPage* bookPage() { return findIn<EmbeddedPdfViewPage>(handbookPanel()); }
  PdfDownloadStatusPage* statusPage() { return findIn<PdfDownloadStatusPage>(handbookPanel()); }
  PdfDownloadStatusIcon* statusIcon() { return findIn<PdfDownloadStatusIcon>(hub_->menu()); }

  // Entries are clicked by their position in the rail, which differs from the index once an entry
  // is left out.
  void choose(int index) {
    const auto position = hub_->railPositionOf(index);
    ASSERT_TRUE(position.has_value()) << index;
    click(hub_->menu().entry(*position));
    drain();
  }

  PdfViewerController& viewer() {
    return pdfViewerControllerHolderFor(PdfDocumentType::handbook).controller();
  }

  std::string book_;
  // The test thread writes these flags and the server's threads read them, hence the atomics.
  std::atomic<bool> hostFails_{false};
  std::atomic<bool> holdHalfWay_{false};
  ResourcesMenuSettingsController menuSettings_{false, preferences_};
  KeyboardShortcutsController shortcuts_{ShortcutOverrides{}, preferences_};
  ResourcesHubSessionState session_;
  std::unique_ptr<PdfNavigationSettingsController> navigationSettings_;
  std::unique_ptr<Gtk::Window> window_;
  std::unique_ptr<AppActionDispatcher> dispatcher_;
  RouteOverlay* overlay_ = nullptr;
  ResourcesHubPage* hub_ = nullptr;
};

TEST_F(ResourcesHubBooksTest, TheDownloadShowsItsStatusThenTheBookWhichKeepsItsPage) {
  // This has to be set before the refresh starts, because the handler samples it when the book is
  // requested.
  holdHalfWay_ = true;
  showHub();
  ASSERT_NE(statusPage(), nullptr);
  ASSERT_NE(statusIcon(), nullptr);
  auto done = service().refreshInBackground();
  // Half the book has arrived and the rest is held back, so the download cannot finish while the
  // status page is being checked.
  ASSERT_TRUE(
      runUntil([&] { return service().snapshot().downloadedBytes >= int64_t(book_.size() / 2); }));
  drain();
  ASSERT_NE(statusPage(), nullptr);
  EXPECT_EQ(statusPage()->texts().front(), "Downloading The Orvalis Handbook\u2026");
  EXPECT_EQ(bookPage(), nullptr);

  pdfGate_->open();
  ASSERT_TRUE(runUntil([&] { return done.isDone(); }, std::chrono::seconds(30)));
  ASSERT_TRUE(runUntil([&] { return bookPage() != nullptr; }));
  EXPECT_EQ(statusPage(), nullptr);
  EXPECT_EQ(statusIcon(), nullptr) << "a verified copy needs no status icon";
  EXPECT_EQ(bookPage()->filePath(), *service().snapshot().cachedFilePath);
  ASSERT_TRUE(runUntil([&] { return viewer().isReady(); }));

  // Page 40 is far from the start, so a viewer that was rebuilt or reset would show a different
  // number.
  viewer().goToPage(40);
  ASSERT_TRUE(runUntil([&] { return viewer().pageNumber() == 40; }));
  // The pointer is kept to prove identity: after the switch, and again after the failed refresh,
  // the very same widget must be there, not a new one that opened the same file.
  EmbeddedPdfViewPage* page = bookPage();
  choose(kResourcesSupportIndex);
  EXPECT_EQ(hub_->contentArea().get_visible_child(), &hub_->panel(kResourcesSupportIndex));
  choose(kResourcesHandbookIndex);
  drain();
  EXPECT_EQ(bookPage(), page);
  EXPECT_EQ(viewer().pageNumber(), 40);

  // A refresh that fails leaves the verified book where it is.
  hostFails_ = true;
  // The future completes even when the refresh fails, so waiting for it shows that the failure has
  // happened before the book is checked.
  auto refresh = service().refreshInBackground();
  ASSERT_TRUE(runUntil([&] { return refresh.isDone(); }, std::chrono::seconds(30)));
  drain();
  EXPECT_EQ(bookPage(), page);
  EXPECT_EQ(statusPage(), nullptr);
}

TEST_F(ResourcesHubBooksTest, AFailedDownloadExplainsItselfAndRetryBringsTheBook) {
  hostFails_ = true;
  showHub();
  auto done = service().refreshInBackground();
  ASSERT_TRUE(runUntil([&] { return done.isDone(); }, std::chrono::seconds(30)));
  ASSERT_TRUE(runUntil([&] { return statusPage() != nullptr && statusPage()->showsFailure(); }));
  ASSERT_NE(statusPage()->retryButton(), nullptr);

  // The host must recover before the click, since Retry asks for the manifest again.
  hostFails_ = false;
  click(*statusPage()->retryButton());
  ASSERT_TRUE(runUntil([&] { return bookPage() != nullptr; }, std::chrono::seconds(30)));
  EXPECT_EQ(statusPage(), nullptr);
}

}  // namespace
}  // namespace vv::test
