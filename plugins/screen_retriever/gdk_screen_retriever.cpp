/*
 * Describes the monitors of a GDK display as plain records and hands them back in futures that are
 * already complete. Both queries read the monitor list afresh on each call and turn an entry into
 * a record through the same helper, so a monitor gets the same id from either query while the list
 * is unchanged.
 */
#include "plugins/screen_retriever/gdk_screen_retriever.h"

#include <stdexcept>

namespace vv {

// The id is the monitor's position in the list, "0" for the first, so it can pass to another
// monitor when one is plugged in or removed. The name falls back from model to manufacturer and
// stays empty when both are null or empty.
ScreenDisplay describeMonitor(GdkMonitor* monitor, int index) {
  GdkRectangle geometry{}, workArea{};
  gdk_monitor_get_geometry(monitor, &geometry);
  gdk_monitor_get_workarea(monitor, &workArea);
  ScreenDisplay display;
  display.id = std::to_string(index);
  const char* model = gdk_monitor_get_model(monitor);
  const char* maker = gdk_monitor_get_manufacturer(monitor);
  if (model && *model)
    display.name = model;
  else if (maker && *maker)
    display.name = maker;
  display.size = {double(geometry.width), double(geometry.height)};
  display.visiblePosition = Point{double(workArea.x), double(workArea.y)};
  display.visibleSize = Size{double(workArea.width), double(workArea.height)};
  display.scaleFactor = gdk_monitor_get_scale_factor(monitor);
  return display;
}

GdkScreenRetriever::GdkScreenRetriever(GdkDisplay* display)
    : display_(display ? GDK_DISPLAY(g_object_ref(display)) : nullptr) {}

GdkScreenRetriever::~GdkScreenRetriever() {
  g_clear_object(&display_);
}

GdkDisplay* GdkScreenRetriever::display() const {
  return display_ ? display_ : gdk_display_get_default();
}

Future<std::vector<ScreenDisplay>> GdkScreenRetriever::getAllDisplays() {
  std::vector<ScreenDisplay> displays;
  if (GdkDisplay* d = display()) {
    int count = gdk_display_get_n_monitors(d);
    for (int i = 0; i < count; ++i) {
      // A null entry is skipped but still uses up its number, so ids stay equal to GDK's indices.
      if (GdkMonitor* monitor = gdk_display_get_monitor(d, i))
        displays.push_back(describeMonitor(monitor, i));
    }
  }
  return Future<std::vector<ScreenDisplay>>::ready(std::move(displays));
}

Future<ScreenDisplay> GdkScreenRetriever::getPrimaryDisplay() {
  GdkDisplay* d = display();
  int count = d ? gdk_display_get_n_monitors(d) : 0;
  if (count == 0)
    return Future<ScreenDisplay>::failed(
        std::make_exception_ptr(std::runtime_error("no display is connected")));
  // Null when no monitor is marked as primary; the loop then normally matches nothing and monitor
  // 0 is described instead. The loop is needed because the id is the index, which the monitor
  // pointer alone does not give.
  GdkMonitor* primary = gdk_display_get_primary_monitor(d);
  for (int i = 0; i < count; ++i) {
    if (gdk_display_get_monitor(d, i) == primary)
      return Future<ScreenDisplay>::ready(describeMonitor(primary, i));
  }
  return Future<ScreenDisplay>::ready(describeMonitor(gdk_display_get_monitor(d, 0), 0));
}

}  // namespace vv
