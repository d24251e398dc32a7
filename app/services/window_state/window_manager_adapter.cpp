/*
 * Adapts the window manager and the screen enumeration to the asynchronous interfaces of the
 * window-state service. Each answer is converted on its way through: missing normal bounds become
 * the current bounds, and display records become visible rectangles.
 */
#include "app/services/window_state/window_manager_adapter.h"

namespace vv {

Future<std::optional<Rect>> WindowManagerAdapter::getNormalBounds() {
  // The captured shared pointer keeps the window manager alive through both calls, even if this
  // adapter is destroyed before the answer arrives.
  auto windowManager = windowManager_;
  return windowManager->getNormalBounds().chain([windowManager](const std::optional<Rect>& normal) {
    if (normal) return Future<std::optional<Rect>>::ready(normal);
    // Never normal so far (started maximised): the current bounds are the best there is.
    return windowManager->getBounds().chain(
        [](const Rect& bounds) { return Future<std::optional<Rect>>::ready(bounds); });
  });
}

Rect WindowManagerDisplayBoundsProvider::visibleArea(const ScreenDisplay& display) {
  Point position = display.visiblePosition.value_or(Point{0, 0});
  Size size = display.visibleSize.value_or(display.size);
  return {position.x, position.y, size.width, size.height};
}

Future<std::vector<Rect>> WindowManagerDisplayBoundsProvider::getAvailableDisplayBounds() {
  return screens_->getAllDisplays().chain([](const std::vector<ScreenDisplay>& displays) {
    std::vector<Rect> areas;
    areas.reserve(displays.size());
    for (const auto& display : displays) areas.push_back(visibleArea(display));
    return Future<std::vector<Rect>>::ready(std::move(areas));
  });
}

}  // namespace vv
