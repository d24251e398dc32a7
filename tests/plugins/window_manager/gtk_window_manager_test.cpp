// The window manager plug-in on a real window of the test's X display (Xvfb: no window manager,
// so moves and resizes are applied as asked).

#include "plugins/window_manager/gtk_window_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/plugin_interfaces.h"
#include "plugins/window_manager/window_manager_plugin.h"
#include "support/gtk_harness.h"

namespace vv {
namespace {

template <class T>
T await(const Future<T>& future) {
  EXPECT_TRUE(test::runUntil([&] { return future.isDone(); }));
  return future.get();
}

// Each test gets a fresh window with a label as the view, a manager made from that view, and a
// record of the events the manager reports.
class GtkWindowManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip or failure returns from SetUp at this point, but GoogleTest still calls TearDown,
    // which therefore has to cope with a null window and no manager.
    VV_REQUIRE_DISPLAY();
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // GObject sets window_ to null when the window is disposed of. TearDown relies on this to
    // avoid destroying it twice, and the close tests use it to see whether the window still
    // exists.
    g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
    view_ = gtk_label_new("view");
    gtk_container_add(GTK_CONTAINER(window_), view_);
    gtk_widget_show(view_);
    // The manager receives the view and not the window, so the view is placed in its window first.
    manager_ = std::make_unique<GtkWindowManager>(view_);
    connection_ = manager_->addListener([this](WindowEvent e) { events_.push_back(e); });
  }
  void TearDown() override {
    // Disconnected first, so destroying the window adds nothing to events_. The manager is still
    // alive when its window goes, and the pending callbacks run last.
    connection_.disconnect();
    if (window_) gtk_widget_destroy(window_);
    manager_.reset();
    test::runPending();
  }
  void showAndSettle() {
    await(manager_->show());
    ASSERT_TRUE(test::runUntil([&] { return gtk_widget_get_mapped(window_); }));
    // Dispatches the configure notifications caused by mapping, so that they are not mistaken for
    // the effect of a later call.
    test::settleDisplay();
  }
  // The X server applies moves and resizes asynchronously, so the bounds are asked for again on
  // each poll instead of being compared once.
  bool boundsBecome(Rect expected) {
    return test::runUntil([&] { return await(manager_->getBounds()) == expected; });
  }
  int count(WindowEvent e) const { return int(std::count(events_.begin(), events_.end(), e)); }

  GtkWidget* window_ = nullptr;
  GtkWidget* view_ = nullptr;
  std::unique_ptr<GtkWindowManager> manager_;
  sigc::connection connection_;
  std::vector<WindowEvent> events_;
};

TEST_F(GtkWindowManagerTest, PreparesTheWindowCentredOnTheWorkArea) {
  await(manager_->ensureInitialized());
  await(manager_->waitUntilReadyToShow({Size{1024, 768}, true}));
  showAndSettle();
  GdkRectangle area;
  gdk_monitor_get_workarea(gdk_display_get_monitor(gdk_display_get_default(), 0), &area);
  // Centring uses whole pixels: on a work area of 1600 by 1000 at the origin, x is (1600 - 1024) /
  // 2 = 288 and y is (1000 - 768) / 2 = 116.
  EXPECT_TRUE(boundsBecome({double(area.x + (area.width - 1024) / 2),
                            double(area.y + (area.height - 768) / 2), 1024, 768}))
      << "bounds " << await(manager_->getBounds()).x << "," << await(manager_->getBounds()).y;
  EXPECT_TRUE(await(manager_->isVisible()));
  EXPECT_FALSE(await(manager_->isMaximized()));
  EXPECT_FALSE(await(manager_->isFullScreen()));
}

TEST_F(GtkWindowManagerTest, SetBoundsMovesAndResizesAndReportsEvents) {
  await(manager_->ensureInitialized());
  await(manager_->setBounds({40, 50, 700, 500}));
  showAndSettle();
  ASSERT_TRUE(boundsBecome({40, 50, 700, 500}));
  test::settleDisplay();
  // Showing and first placing the window may have reported events; dropping them leaves the counts
  // below to setPosition() alone.
  events_.clear();

  await(manager_->setPosition({60, 70}));
  ASSERT_TRUE(test::runUntil([&] { return count(WindowEvent::moved) > 0; }));
  // The size stays 700 by 500, so a pure move must not be reported as a resize.
  EXPECT_EQ(count(WindowEvent::resized), 0);
  EXPECT_EQ(await(manager_->getBounds()), (Rect{60, 70, 700, 500}));

  events_.clear();
  await(manager_->setSize({640, 480}));
  ASSERT_TRUE(test::runUntil([&] { return count(WindowEvent::resized) > 0; }));
  EXPECT_EQ(await(manager_->getPosition()), (Point{60, 70}));
  EXPECT_EQ(await(manager_->getSize()), (Size{640, 480}));
  // The window is neither maximised nor full screen, so its normal bounds equal its current ones.
  EXPECT_EQ(await(manager_->getNormalBounds()), (Rect{60, 70, 640, 480}));
}

TEST_F(GtkWindowManagerTest, MinimumSizeHoldsAgainstSmallerRequests) {
  await(manager_->ensureInitialized());
  await(manager_->setMinimumSize({512, 512}));
  // Both sides are below the minimum of 512, so each has to be raised on its own.
  await(manager_->setBounds({10, 10, 300, 200}));
  showAndSettle();
  Size size = await(manager_->getSize());
  EXPECT_GE(size.width, 512);
  EXPECT_GE(size.height, 512);
}

// A screen with fewer logical pixels than the program asks for (a small monitor, or GDK_SCALE=2):
// the window fits it instead of reaching past its edges.
TEST_F(GtkWindowManagerTest, InitialAndMinimumSizesNeverExceedTheScreen) {
  GdkRectangle area;
  gdk_monitor_get_workarea(gdk_display_get_monitor(gdk_display_get_default(), 0), &area);
  await(manager_->ensureInitialized());
  await(manager_->waitUntilReadyToShow({Size{area.width + 400.0, area.height + 300.0}, true}));
  // The minimum is also larger than the work area. Unless it is limited too, it would push the
  // window back past the edges after the initial size had been fitted.
  await(manager_->setMinimumSize({area.width + 200.0, area.height + 100.0}));
  showAndSettle();
  // A window as large as the work area has no space left to centre in, so it starts at the area's
  // own corner.
  EXPECT_TRUE(boundsBecome({double(area.x), double(area.y), double(area.width),
                            double(area.height)}))
      << "size " << await(manager_->getSize()).width << "x" << await(manager_->getSize()).height;
}

TEST_F(GtkWindowManagerTest, RejectsCoordinatesThatAreNotNumbers) {
  // The error is checked on the returned future at once, without running the main loop: bad
  // coordinates are refused before anything is awaited.
  EXPECT_TRUE(manager_->setBounds({NAN, 0, 100, 100}).hasError());
  EXPECT_TRUE(manager_->setSize({100, INFINITY}).hasError());
}

TEST_F(GtkWindowManagerTest, UserCloseIsReportedAndLeftToTheExitHook) {
  await(manager_->ensureInitialized());
  showAndSettle();
  // Something else keeps the window open, as the engine's exit hook would.
  g_signal_connect_after(window_, "delete-event", G_CALLBACK(gtk_true), nullptr);
  // GTK sends the delete event from an idle callback, which is why the pending work is run before
  // counting.
  gtk_window_close(GTK_WINDOW(window_));
  test::runPending();
  EXPECT_EQ(count(WindowEvent::close), 1);
  EXPECT_NE(window_, nullptr);
}

TEST_F(GtkWindowManagerTest, CloseAtTheApplicationsRequestDestroysTheWindowWithoutACloseEvent) {
  await(manager_->ensureInitialized());
  showAndSettle();
  // The handler that keeps the window open is connected here as well, so the test passes only if
  // close() gets past a refusal of the delete event.
  g_signal_connect_after(window_, "delete-event", G_CALLBACK(gtk_true), nullptr);
  await(manager_->close());
  EXPECT_TRUE(test::runUntil([&] { return window_ == nullptr; }));
  EXPECT_EQ(count(WindowEvent::close), 0);
  EXPECT_TRUE(manager_->getBounds().hasError()) << "no window any more";
  EXPECT_FALSE(manager_->close().hasError()) << "closing again is harmless";
}

TEST_F(GtkWindowManagerTest, TitleGoesToTheWindow) {
  await(manager_->setTitle("Velvarine"));
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(window_)), "Velvarine");
}

TEST(WindowManagerPlugin, PublishesTheInterfaceForTheRegistrarsView) {
  VV_REQUIRE_DISPLAY();
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* view = gtk_label_new("view");
  gtk_container_add(GTK_CONTAINER(window), view);
  VvPluginRegistry* registry = vv_plugin_registry_new(view);
  VvPluginRegistrar* registrar =
      vv_plugin_registry_get_registrar_for_plugin(registry, kWindowManagerPluginName);
  window_manager_plugin_register_with_registrar(registrar);
  // The registrar is released before the lookup, so the published interface must not depend on
  // this reference to it.
  g_object_unref(registrar);
  auto manager = findPluginInterface<WindowManager>(registry, kWindowManagerPluginName);
  ASSERT_TRUE(manager);
  await(manager->setTitle("through the registry"));
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(window)), "through the registry");
  // Released in reverse order of creation: the interface, then the registry, then the window
  // holding the view that the registry was made for.
  manager.reset();
  g_object_unref(registry);
  gtk_widget_destroy(window);
}

}  // namespace
}  // namespace vv
