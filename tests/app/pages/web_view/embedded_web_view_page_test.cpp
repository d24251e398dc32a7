/*
 * Shows the web view page in an overlay and checks how it behaves where no embedded view exists: a
 * fallback panel with a button that opens the site in the external browser. The fixture's page()
 * builds the page around a fake launcher and collects the navigation states it reports. The tests
 * cover the panel, both ways in which opening can fail, and the reports, which come after a frame
 * and so have to be waited for.
 */
#include "app/pages/web_view/embedded_web_view_page.h"

#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include "app/platform/test_url_launcher.h"
#include "app/toolkit/route_overlay.h"
#include "base/manual_scheduler.h"
#include "support/gtkmm_harness.h"

namespace vv::test {
namespace {

// GTK before the fixture's widget members.
struct GtkFirst {
  GtkFirst() { gtkAvailable(); }
};

class EmbeddedWebViewPageTest : public ::testing::Test, private GtkFirst {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    overlay_ = std::make_unique<RouteOverlay>(scheduler_);
    window_.set_default_size(800, 600);
    window_.add(*overlay_);
  }
  void TearDown() override {
    // The overlay is the window's only child and is destroyed below, so it is taken out first. The
    // null check covers a SetUp() that ended before creating it.
    if (overlay_) window_.remove();
    // The page was given a pointer to launcher_, which is declared after page_ and would be
    // destroyed before it. Resetting here ends the page while the launcher still exists.
    page_.reset();
    overlay_.reset();
  }
  EmbeddedWebViewPage& page(EmbeddedWebViewPageConfig config = {}) {
    // Of the given config the url is kept unless it is empty. The id, generation and callback are
    // overwritten, because the tests compare the reports with 104 and 2.
    if (config.url.empty()) config.url = "https://community.example.test/start";
    config.destinationId = 104;
    config.navigationGeneration = 2;
    config.onNavigationStateChanged = [this](const WebViewDestinationNavigationState& s) {
      reported_.push_back(s);
    };
    page_ = std::make_unique<EmbeddedWebViewPage>(std::move(config), &launcher_);
    overlay_->setPage(*page_);
    showAndWait(window_);
    return *page_;
  }

  ManualScheduler scheduler_;
  Gtk::Window window_;
  std::unique_ptr<RouteOverlay> overlay_;
  std::unique_ptr<EmbeddedWebViewPage> page_;
  TestUrlLauncher launcher_;
  std::vector<WebViewDestinationNavigationState> reported_;
};

TEST_F(EmbeddedWebViewPageTest, ShowsOnlyTheFallbackPanel) {
  auto& p = page();
  EXPECT_FALSE(p.hasWebView());
  EXPECT_FALSE(p.isLoading());
  EXPECT_EQ(p.openInBrowserButton().get_label(), "Open in Browser");
  EXPECT_EQ(p.unsupportedLabel().get_text(),
            "Embedded web browser is currently not supported on Linux.");
  EXPECT_TRUE(p.openInBrowserButton().get_mapped());
  // The width is meaningful only because page() has shown the window and waited, so the label has
  // its allocation.
  EXPECT_LE(p.unsupportedLabel().get_allocated_width(), EmbeddedWebViewPage::kPanelMaxWidth);
}

TEST_F(EmbeddedWebViewPageTest, OpenInBrowserOpensTheSiteExternally) {
  auto& p = page();
  click(p.openInBrowserButton());
  drain();
  EXPECT_EQ(launcher_.launched, (std::vector<std::string>{"https://community.example.test/start"}));
  EXPECT_FALSE(overlay_->messages().isShowing());
}

TEST_F(EmbeddedWebViewPageTest, SaysSoWhenTheLinkCannotBeOpened) {
  // An answer of false and a failed launch are different paths in the launcher but must give the
  // user the same message.
  for (bool error : {false, true}) {
    SCOPED_TRACE(error ? "launcher failed" : "launcher answered false");
    launcher_.launchAnswer = false;
    launcher_.failLaunch = error;
    // Removes the message of the first round, which would otherwise satisfy the checks of the
    // second.
    overlay_->messages().clear();
    auto& p = page();
    click(p.openInBrowserButton());
    ASSERT_TRUE(overlay_->messages().isShowing());
    EXPECT_EQ(overlay_->messages().current()->text, "Unable to open the link on this device.");
    EXPECT_EQ(overlay_->messages().current()->duration, Millis(4000));
    EXPECT_TRUE(p.openInBrowserButton().get_mapped());  // the page stays as it was
  }
}

TEST_F(EmbeddedWebViewPageTest, ReportsItsNavigationStateAfterTheFrame) {
  auto& p = page();
  ASSERT_TRUE(runUntil([&] { return !reported_.empty(); }));
  EXPECT_EQ(reported_.back().destinationIndex, 104);
  EXPECT_EQ(reported_.back().generation, 2);
  EXPECT_FALSE(reported_.back().canGoBack);
  EXPECT_FALSE(reported_.back().canGoForward);
  EXPECT_EQ(reported_.back().navigationController, nullptr);

  // A new generation and becoming active in the same frame give one fresh report.
  reported_.clear();
  p.setNavigationGeneration(3);
  p.setActive(true);
  drain();
  // Reports are gathered per frame: two changes before the events are drained give one report, and
  // it carries the newer generation, 3.
  ASSERT_EQ(reported_.size(), 1u);
  EXPECT_EQ(reported_.back().generation, 3);
  // Becoming inactive reports nothing but counts a media change (nothing plays without a view).
  const int media = p.mediaGeneration();
  p.setActive(false);
  drain();
  EXPECT_EQ(reported_.size(), 1u);
  EXPECT_EQ(p.mediaGeneration(), media + 1);
}

}  // namespace
}  // namespace vv::test
