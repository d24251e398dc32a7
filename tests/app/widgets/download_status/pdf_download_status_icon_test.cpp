/*
 * Checks how the small status icon shows a download: a progress ring, an error badge or nothing
 * added. Most of the behaviour is driven by snapshots set by hand on an icon without a service.
 * The last test connects a real service instead and lets its refresh fail, so the icon has to
 * follow the service's own updates. Animation is observed through the painter's phase as the main
 * loop runs.
 */
#include "app/widgets/download_status/pdf_download_status_icon.h"

#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include "app/widgets/download_status/status_view_fixture.h"

namespace vv::test {
namespace {

class PdfDownloadStatusIconTest : public StatusViewTest {
 protected:
  // Call it once per test: a Gtk::Window holds a single child. Without a service the icon changes
  // only through setSnapshot().
  PdfDownloadStatusIcon& icon(PdfDownloadService* service = nullptr) {
    icon_ = std::make_unique<PdfDownloadStatusIcon>(glyph_, service);
    window_.add(*icon_);
    showAndWait(window_);
    return *icon_;
  }
  // The icon is taken out of the window and destroyed before the base class tears down, because it
  // may still be following a service obtained from there. A skipped or failed test may never have
  // made one, hence the checks.
  void TearDown() override {
    if (icon_) window_.remove();
    icon_.reset();
    StatusViewTest::TearDown();
  }

  Gtk::Window window_;
  // The icon is built around this label by reference, so the label is declared before icon_ and
  // outlives it.
  Gtk::Label glyph_{"B"};
  std::unique_ptr<PdfDownloadStatusIcon> icon_;
};

PdfDownloadSnapshot snapshot(bool cached, bool checking, bool downloading,
                             std::optional<int64_t> total = std::nullopt, int64_t received = 0,
                             std::optional<PdfDownloadFailure> failure = std::nullopt) {
  PdfDownloadSnapshot s;
  s.hasCachedPdf = cached;
  s.isCheckingForUpdates = checking;
  s.isDownloading = downloading;
  s.totalBytes = total;
  s.downloadedBytes = received;
  s.failure = failure;
  return s;
}

TEST_F(PdfDownloadStatusIconTest, DecorationAndAnimationFollowTheSnapshot) {
  using D = PdfDownloadStatusDecoration;
  struct Case {
    const char* name;
    PdfDownloadSnapshot snapshot;
    D decoration;
    bool animating;
    std::optional<double> progress;
  } cases[] = {
      {"checking without a copy: ring running round", snapshot(false, true, false), D::progress,
       true, std::nullopt},
      {"downloading with a known size", snapshot(false, false, true, 1000, 250), D::progress,
       false, 0.25},
      {"download just started: only the track", snapshot(false, false, true, 1000, 0),
       D::progress, false, 0.0},
      {"downloading, size unknown", snapshot(false, false, true), D::progress, true,
       std::nullopt},
      {"failed", snapshot(false, false, false, std::nullopt, 0, PdfDownloadFailure::server),
       D::errorBadge, false, std::nullopt},
      {"failed refresh with a cached copy stays plain",
       snapshot(true, false, false, std::nullopt, 0, PdfDownloadFailure::server), D::plain, false,
       std::nullopt},
      {"cached while checking", snapshot(true, true, false), D::plain, false, std::nullopt},
      {"idle without copy or failure", snapshot(false, false, false), D::plain, false,
       std::nullopt},
  };
  // One icon goes through the whole table, so each row also checks that nothing of the row before
  // remains, such as a ring still running when the badge appears.
  auto& widget = icon();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    widget.setSnapshot(c.snapshot);
    drain();
    EXPECT_EQ(widget.decoration(), c.decoration);
    EXPECT_EQ(widget.isAnimating(), c.animating);
    if (c.decoration == D::progress) {
      // An empty progress means the size is unknown and the ring runs round; 250 of 1000 bytes
      // gives 0.25 and a ring that stands still. Other decorations draw no ring, so the value is
      // not checked for them.
      EXPECT_EQ(widget.painter().progress, c.progress);
    }
  }
}

TEST_F(PdfDownloadStatusIconTest, TheIndeterminateRingMovesWithTheFrameClock) {
  auto& widget = icon();
  widget.setSnapshot(snapshot(false, true, false));
  const double first = widget.painter().phase;
  // The phase moves only while the main loop delivers frames. It wraps round, staying at or above
  // 0 and below 1, so the test looks for a change and not for growth.
  ASSERT_TRUE(runUntil([&] { return widget.painter().phase != first; }));
  EXPECT_GE(widget.painter().phase, 0.0);
  EXPECT_LT(widget.painter().phase, 1.0);
  // The primary colour, and the track in it at a quarter opacity.
  EXPECT_EQ(widget.painter().trackColor, withOpacity(widget.painter().color, 0.25));
  // A hidden icon must stop animating although its snapshot still says that a check is running.
  window_.hide();
  drain();
  EXPECT_FALSE(widget.isAnimating());
}

TEST_F(PdfDownloadStatusIconTest, FollowsTheServiceUntilItFails) {
  // Nothing listens on this port, so the refresh fails without needing a server.
  auto& widget = icon(&service("http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort())));
  auto done = service().refreshInBackground();
  // Checked before the main loop runs again, so the service has to announce the check while
  // refreshInBackground() is still being called.
  EXPECT_EQ(widget.decoration(), PdfDownloadStatusDecoration::progress);
  EXPECT_TRUE(widget.isAnimating());
  ASSERT_TRUE(runUntil([&] { return done.isDone(); }));
  EXPECT_EQ(widget.decoration(), PdfDownloadStatusDecoration::errorBadge);
  EXPECT_FALSE(widget.isAnimating());
}

}  // namespace
}  // namespace vv::test
