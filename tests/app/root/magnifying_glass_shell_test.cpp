// The magnifying glass in the whole program, over the real books downloaded from a loopback book
// host, driven by the X server's pointer and keys: the title bar's toggle and its shortcut, the
// lens dragged across a page boundary, resized and stepped, Escape, the main menu hiding it, and
// another book turning it off for good.

#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <cmath>
#include <set>

#include "app/controllers/pdf/pdf_viewer_controller_holders.h"
#include "app/my_app.h"
#include "app/navigation/app_destination.h"
#include "app/navigation/resources_sub_destination.h"
#include "app/pages/embedded_pdf/pdf_startup.h"
#include "app/pages/resources_hub/resources_hub_page.h"
#include "app/platform/test_files.h"
#include "app/shell/app_shell.h"
#include "app/widgets/download_status/status_view_fixture.h"
#include "app/widgets/magnifying_glass/magnifying_glass_session.h"
#include "app/widgets/magnifying_glass/pdf_magnifier_content.h"
#include "isolated_environment.h"
#include "pdf/viewer/gtk_pdf_viewer_controller.h"
#include "pdf/viewer/pdf_viewer.h"

namespace vv::test {
namespace {

[[maybe_unused]] IsolatedEnvironment& environment = isolatedEnvironment();

class MagnifyingGlassShellTest : public StatusViewTest {
 protected:
  static void SetUpTestSuite() {
    if (!gtkAvailable()) return;
    initializePdfEngineForStartup();
    installPdfViewerControllerFactory();
  }

  void SetUp() override {
    StatusViewTest::SetUp();
    if (IsSkipped()) return;
    MagnifyingGlassSession::instance().reset();
    handbook_ = std::make_unique<PdfDownloadService>(
        preferences_, PdfDocumentConfig::handbook(server_.baseUrl()), *scheduler_,
        collaborators());
    manual_ = std::make_unique<PdfDownloadService>(
        preferences_, PdfDocumentConfig::userManual(server_.baseUrl()), *scheduler_,
        collaborators());
    for (const auto& [config, file] :
         {std::pair{PdfDocumentConfig::handbook(server_.baseUrl()), "the-orvalis-handbook.pdf"},
          std::pair{PdfDocumentConfig::userManual(server_.baseUrl()), "user-manual.pdf"}}) {
      const std::string bytes = readFile(std::string(VV_SAMPLES_DIR) + "/" + file);
      ASSERT_GT(bytes.size(), 10000u) << file;
      const std::string base = server_.baseUrl();
      server_.getContent(config.manifestUrl.substr(base.size()), manifestJson(bytes));
      server_.get(config.pdfUrl.substr(base.size()),
                  [bytes](const httplib::Request&, httplib::Response& res) {
                    res.set_content(bytes, "application/pdf");
                  });
    }
    // As the program starts: each book read from its cache, then fetched, verified and kept.
    for (PdfDownloadService* service : {handbook_.get(), manual_.get()}) {
      auto ready = service->initialize();
      ASSERT_TRUE(runUntil([&] { return ready.isDone(); }, std::chrono::seconds(10)));
      auto fetched = service->refreshInBackground();
      ASSERT_TRUE(runUntil([&] { return fetched.isDone(); }, std::chrono::seconds(30)));
      ASSERT_TRUE(service->hasCachedPdf()) << service->documentConfig().title;
    }
    config_.preferencesStore = &store_;
    config_.handbookDownloadService = handbook_.get();
    config_.userManualDownloadService = manual_.get();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1000, 760);
    app_ = Gtk::make_managed<MyApp>(config_, *scheduler_);
    window_->add(*app_);
    showAndWait(*window_);
    holdKeyboardFocus(*window_);
  }

  void TearDown() override {
    window_.reset();
    handbook_.reset();
    manual_.reset();
    StatusViewTest::TearDown();
  }

  PdfDownloadCollaborators collaborators() {
    PdfDownloadCollaborators c;
    const std::string support = (dir_.path() / "support").string();
    c.applicationSupportDirectoryProvider = [support] { return support; };
    c.networkTimeout = std::chrono::milliseconds(5000);
    c.errorReporter = [](std::exception_ptr, const std::string&) {};
    return c;
  }

  AppShell& shell() { return app_->shell(); }
  ResourcesHubPage& hub() {
    return dynamic_cast<ResourcesHubPage&>(shell().page(kResourcesDestinationIndex));
  }
  PdfViewer* viewerOf(PdfDocumentType type) {
    auto* controller =
        dynamic_cast<GtkPdfViewerController*>(&pdfViewerControllerHolderFor(type).controller());
    return controller != nullptr ? controller->viewer() : nullptr;
  }
  // The handbook on screen, downloaded and open.
  PdfViewer& openHandbook() {
    x::key(GDK_KEY_H, {GDK_KEY_Alt_L, GDK_KEY_Shift_L});
    PdfViewer* viewer = nullptr;
    EXPECT_TRUE(runUntil(
        [&] {
          viewer = viewerOf(PdfDocumentType::handbook);
          return viewer != nullptr && viewer->isReady() && viewer->get_mapped();
        },
        std::chrono::seconds(30)));
    drain();
    return *viewer;
  }
  bool glassShows() {
    MagnifyingGlass* glass = shell().magnifyingGlass();
    return glass != nullptr && glass->get_mapped();
  }
  // The pages (from 0) of the regions under the lens, once all of them are shown.
  std::set<int> sharpPages() {
    std::set<int> pages;
    auto content = shell().pdfMagnifierContent();
    if (!content) return pages;
    const bool sharp = runUntil([&] {
      return !content->wanted().empty() && content->inFlight() == 0 &&
             content->tilesShown() == content->wanted().size();
    });
    if (!sharp) return pages;
    for (const auto& tile : content->wanted()) pages.insert(tile.pageIndex);
    return pages;
  }

  MemoryPreferencesStore store_;
  MyAppConfiguration config_;
  std::unique_ptr<PdfDownloadService> handbook_;
  std::unique_ptr<PdfDownloadService> manual_;
  std::unique_ptr<Gtk::Window> window_;
  MyApp* app_ = nullptr;
};

TEST_F(MagnifyingGlassShellTest, TheToggleTheShortcutEscapeTheMainMenuAndAnotherBook) {
  openHandbook();
  ShellTitleBar& bar = shell().titleBar();
  ASSERT_TRUE(bar.magnifyingGlassButton().get_mapped());
  EXPECT_FALSE(bar.magnifyingGlassIcon().filled());

  click(bar.magnifyingGlassButton());
  ASSERT_TRUE(runUntil([&] { return glassShows(); }));
  EXPECT_TRUE(bar.magnifyingGlassIcon().filled());
  EXPECT_FALSE(sharpPages().empty());  // the book itself, rendered anew under the lens
  click(bar.magnifyingGlassButton());
  EXPECT_FALSE(glassShows());
  EXPECT_FALSE(bar.magnifyingGlassIcon().filled());

  x::key(GDK_KEY_l, {GDK_KEY_Alt_L});
  drain();
  ASSERT_TRUE(glassShows());
  x::key(GDK_KEY_Escape);
  drain();
  EXPECT_FALSE(glassShows());
  EXPECT_FALSE(shell().state().isMagnifyingGlassOn());

  // The main menu hides it while open; closed again, it is back.
  x::key(GDK_KEY_l, {GDK_KEY_Alt_L});
  drain();
  ASSERT_TRUE(glassShows());
  click(bar.menuButton());
  ASSERT_TRUE(runUntil([&] { return shell().isDrawerOpen(); }));
  EXPECT_FALSE(glassShows());
  EXPECT_TRUE(shell().state().isMagnifyingGlassOn());
  x::key(GDK_KEY_Escape);
  ASSERT_TRUE(runUntil([&] { return !shell().isDrawerOpen(); }));
  ASSERT_TRUE(runUntil([&] { return glassShows(); }));

  // Another book: off, and still off on the way back.
  const auto manual = hub().railPositionOf(kResourcesUserManualIndex);
  ASSERT_TRUE(manual.has_value());
  click(hub().menu().entry(*manual));
  ASSERT_TRUE(runUntil([&] {
    return shell().state().activeResourcesSubDestinationIndex() == kResourcesUserManualIndex;
  }));
  EXPECT_FALSE(glassShows());
  EXPECT_FALSE(shell().state().isMagnifyingGlassOn());
  x::key(GDK_KEY_H, {GDK_KEY_Alt_L, GDK_KEY_Shift_L});
  ASSERT_TRUE(runUntil([&] {
    return shell().state().activeResourcesSubDestinationIndex() == kResourcesHandbookIndex;
  }));
  drain();
  EXPECT_FALSE(glassShows());
}

TEST_F(MagnifyingGlassShellTest, TheLensCrossesAPageBoundaryResizesAndStepsOverTheBook) {
  openHandbook();
  PdfViewerController& controller = pdfViewerControllerHolderFor(PdfDocumentType::handbook).controller();
  // The gap between the first two pages in the middle of the view.
  const std::vector<Rect> pages = controller.pageRects();
  ASSERT_GE(pages.size(), 2u);
  const double gapY = (pages[0].bottom() + pages[1].top()) / 2;
  controller.setZoom({pages[0].center().x, gapY}, controller.currentZoom());
  drain();
  x::key(GDK_KEY_l, {GDK_KEY_Alt_L});
  ASSERT_TRUE(runUntil([&] { return glassShows(); }));
  MagnifyingGlass& glass = *shell().magnifyingGlass();
  auto content = shell().pdfMagnifierContent();
  ASSERT_NE(content, nullptr);
  const auto gap = content->documentToGlobal({pages[0].center().x, gapY});
  ASSERT_TRUE(gap.has_value());

  // Held on the lens, the tip goes well above the gap, onto it, then well below it: the tip
  // follows the pointer's moves wherever the lens swings.
  Point pointer = glass.layout().center;
  Point tip = glass.layout().tip;
  x::moveTo(x::screenCorner());
  x::moveTo(x::onScreen(glass, pointer.x, pointer.y));
  x::buttonDown();
  const struct {
    double offset;
    std::set<int> pages;
  } stops[] = {{-150, {0}}, {0, {0, 1}}, {150, {1}}};
  for (const auto& stop : stops) {
    SCOPED_TRACE(stop.offset);
    const Point to{gap->x, gap->y + stop.offset};
    const Point from = pointer;
    for (int step = 1; step <= 6; ++step) {
      const double t = step / 6.0;
      pointer = {from.x + (to.x - tip.x) * t, from.y + (to.y - tip.y) * t};
      x::moveTo(x::onScreen(glass, pointer.x, pointer.y));
    }
    tip = to;
    // The last moves may still be on their way from the server.
    EXPECT_TRUE(runUntil([&] { return std::abs(glass.layout().tip.y - to.y) < 1.5; },
                         std::chrono::seconds(3)))
        << glass.layout().tip.y << " for " << to.y;
    EXPECT_EQ(sharpPages(), stop.pages);
  }
  x::buttonUp();

  // The pill's "+", reached in one jump: a finer rendering of the same place.
  const double scaleBefore = content->wanted().front().fullWidth / pages[content->wanted().front().pageIndex].width;
  x::moveTo(x::screenCorner());
  x::click(glass.moreButton());
  drain();
  EXPECT_DOUBLE_EQ(glass.magnification(), 2.5);
  EXPECT_EQ(glass.magnificationText().get_text(), "2.5\u00d7");
  EXPECT_FALSE(sharpPages().empty());
  const PdfMagnifierTile finer = content->wanted().front();
  EXPECT_NEAR(finer.fullWidth / pages[finer.pageIndex].width / scaleBefore, 2.5 / 2.0, 0.01);

  // The rim dragged outwards: a larger lens.
  const double diameter = 2 * glass.layout().radius;
  const double angle = glass.layout().angle() + M_PI / 2;  // away from the arrow
  const Point rim{glass.layout().center.x + (glass.layout().radius + 2) * std::cos(angle),
                  glass.layout().center.y + (glass.layout().radius + 2) * std::sin(angle)};
  x::moveTo(x::screenCorner());
  x::drag(glass, {rim.x, rim.y}, {rim.x + 40 * std::cos(angle), rim.y + 40 * std::sin(angle)});
  drain();
  EXPECT_GT(2 * glass.layout().radius, diameter + 40);
  EXPECT_FALSE(sharpPages().empty());
}

}  // namespace
}  // namespace vv::test
