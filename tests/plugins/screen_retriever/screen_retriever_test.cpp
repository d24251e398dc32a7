// The screen enumeration plug-in against the test's X display (one monitor).

#include <gtest/gtest.h>

#include "plugins/screen_retriever/gdk_screen_retriever.h"
#include "support/gtk_harness.h"

namespace vv {
namespace {

// The expected values are read from GDK while the test runs, so they hold for whatever number and
// size of monitors the display has.
TEST(GdkScreenRetriever, ListsEveryMonitorWithItsWorkArea) {
  VV_REQUIRE_DISPLAY();
  GdkDisplay* display = gdk_display_get_default();
  GdkScreenRetriever retriever;
  auto displays = retriever.getAllDisplays().get();
  // The loop uses a position in the list as GDK's monitor number, so a differing count has to stop
  // the test here.
  ASSERT_EQ(int(displays.size()), gdk_display_get_n_monitors(display));
  ASSERT_FALSE(displays.empty());
  for (size_t i = 0; i < displays.size(); ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, int(i));
    GdkRectangle geometry, area;
    gdk_monitor_get_geometry(monitor, &geometry);
    gdk_monitor_get_workarea(monitor, &area);
    EXPECT_EQ(displays[i].id, std::to_string(i));
    EXPECT_EQ(displays[i].size, (Size{double(geometry.width), double(geometry.height)}));
    // Visible position and size come from the work area, which can be smaller than the geometry
    // checked above when panels reserve space.
    EXPECT_EQ(displays[i].visiblePosition, (Point{double(area.x), double(area.y)}));
    EXPECT_EQ(displays[i].visibleSize, (Size{double(area.width), double(area.height)}));
    EXPECT_GE(displays[i].scaleFactor, 1);
  }
}

TEST(GdkScreenRetriever, PrimaryIsOneOfTheListedDisplays) {
  VV_REQUIRE_DISPLAY();
  GdkScreenRetriever retriever;
  auto displays = retriever.getAllDisplays().get();
  auto primary = retriever.getPrimaryDisplay().get();
  bool listed = false;
  // One match anywhere is enough, since |= keeps an earlier true.
  for (const auto& d : displays) listed |= d.id == primary.id && d.size == primary.size;
  EXPECT_TRUE(listed);
}

}  // namespace
}  // namespace vv
