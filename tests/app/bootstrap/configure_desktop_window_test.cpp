// The window bootstrap on a real window of the test's X display, through the real window manager
// and screen enumeration plug-ins (Xvfb: one 1600 × 1000 screen, no window manager).

#include "app/bootstrap/configure_desktop_window.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/services/window_state/window_state_service.h"
#include "base/manual_scheduler.h"
#include "plugins/screen_retriever/gdk_screen_retriever.h"
#include "plugins/window_manager/gtk_window_manager.h"
#include "support/gtk_harness.h"

namespace vv {
namespace {

// Builds a hidden top-level window with a label as the view and hands the real plug-in classes to
// the bootstrap, with a preferences store in memory. Each test fills or replaces the store, runs
// the bootstrap and compares the resulting bounds.
class ConfigureDesktopWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // Clears window_ if the window is destroyed during a test, so TearDown does not destroy it a
    // second time.
    g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
    GtkWidget* view = gtk_label_new("view");
    gtk_widget_show(view);
    gtk_container_add(GTK_CONTAINER(window_), view);
    // Deliberately unlike the expected 1024 × 768, so a bootstrap that left the size alone would
    // not pass.
    gtk_window_set_default_size(GTK_WINDOW(window_), 1280, 720);
    manager_ = std::make_shared<GtkWindowManager>(view);
    services_.windowManager = manager_;
    services_.screenRetriever = std::make_shared<GdkScreenRetriever>();
    services_.openPreferencesStore = [this] { return Future<PreferencesStore*>::ready(&store_); };
    GdkMonitor* monitor = gdk_display_get_monitor(gdk_display_get_default(), 0);
    gdk_monitor_get_workarea(monitor, &workArea_);
  }
  void TearDown() override {
    if (window_) gtk_widget_destroy(window_);
    manager_.reset();
    test::runPending();
  }

  // Waits for the future and then for the mapping, because showing the window completes before it
  // is on screen. A failed ASSERT leaves only this helper, not the test that called it.
  void configure() {
    auto done = configureDesktopWindow(services_, scheduler_);
    ASSERT_TRUE(test::runUntil([&] { return done.isDone(); }));
    ASSERT_FALSE(done.hasError());
    ASSERT_TRUE(test::runUntil([&] { return gtk_widget_get_mapped(window_); }));
    test::settleDisplay();
  }
  Rect bounds() { return manager_->getBounds().get(); }
  void saveBounds(double x, double y, double width, double height) {
    store_.setDouble(kWindowStateXKey, x);
    store_.setDouble(kWindowStateYKey, y);
    store_.setDouble(kWindowStateWidthKey, width);
    store_.setDouble(kWindowStateHeightKey, height);
  }
  // For a 1600 × 1000 work area at the origin, 1024 × 768 gives {288, 116, 1024, 768}.
  Rect centred(double width, double height) const {
    return {workArea_.x + (workArea_.width - width) / 2,
            workArea_.y + (workArea_.height - height) / 2, width, height};
  }

  ManualScheduler scheduler_;
  MemoryPreferencesStore store_;
  GtkWidget* window_ = nullptr;
  std::shared_ptr<GtkWindowManager> manager_;
  DesktopWindowServices services_;
  GdkRectangle workArea_{};
};

TEST_F(ConfigureDesktopWindowTest, FirstStartShowsTheWindowCentredAtItsInitialSize) {
  configure();
  EXPECT_EQ(bounds(), centred(1024, 768));
  EXPECT_TRUE(gtk_widget_get_visible(window_));
}

TEST_F(ConfigureDesktopWindowTest, SavedBoundsComeBack) {
  saveBounds(120, 90, 900, 640);
  configure();
  EXPECT_EQ(bounds(), (Rect{120, 90, 900, 640}));
}

TEST_F(ConfigureDesktopWindowTest, SmallSavedWindowGetsTheMinimumSizeOnTheDisplay) {
  // At a width of 1600 the saved x is 1500. Widened to 512 the window would run off the right
  // edge, so x is expected to move back to 1600 - 512 = 1088, while y stays at 100.
  saveBounds(workArea_.width - 100.0, 100, 300, 200);
  configure();
  EXPECT_EQ(bounds(), (Rect{workArea_.x + workArea_.width - 512.0, 100, 512, 512}));
  // The minimum size is enforced from now on.
  manager_->setSize({200, 200});
  test::settleDisplay();
  EXPECT_GE(bounds().width, 512);
  EXPECT_GE(bounds().height, 512);
}

TEST_F(ConfigureDesktopWindowTest, SavedWindowFarOffScreenIsCentredAtTheDefaultSize) {
  // x = 5000 lies wholly beyond the 1600-wide screen. The saved 800 × 600 is expected to be
  // dropped along with the position.
  saveBounds(5000, 100, 800, 600);
  configure();
  EXPECT_EQ(bounds(), centred(1024, 768));
}

TEST_F(ConfigureDesktopWindowTest, AStoreThatCannotBeOpenedEndsTheSequenceBeforeShowing) {
  services_.openPreferencesStore = [] {
    return Future<PreferencesStore*>::failed(
        std::make_exception_ptr(std::runtime_error("no store")));
  };
  // Calls the bootstrap directly, since configure() asserts success and waits for a mapped window,
  // and neither happens here.
  auto done = configureDesktopWindow(services_, scheduler_);
  ASSERT_TRUE(test::runUntil([&] { return done.isDone(); }));
  EXPECT_TRUE(done.hasError());
  EXPECT_FALSE(gtk_widget_get_visible(window_));
}

}  // namespace
}  // namespace vv
