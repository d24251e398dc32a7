/*
 * Turns successive bounds and state reports into window events by comparing each with the one
 * before.
 */
#include "plugins/window_manager/window_geometry_tracker.h"

namespace vv {

// State goes first, since it decides whether the bounds are normal. Going from {100, 80, 900, 640}
// to a maximised {0, 0, 1600, 1000} gives maximized, moved, resized and leaves the normal bounds
// alone. The first report has nothing to compare with, so it gives neither moved nor resized.
std::vector<WindowEvent> WindowGeometryTracker::onConfigure(Rect bounds, WindowStateFlags state) {
  std::vector<WindowEvent> events = onStateChanged(state);
  if (bounds_) {
    if (bounds.x != bounds_->x || bounds.y != bounds_->y) events.push_back(WindowEvent::moved);
    if (bounds.width != bounds_->width || bounds.height != bounds_->height)
      events.push_back(WindowEvent::resized);
  }
  bounds_ = bounds;
  if (!state_.maximized && !state_.fullScreen) normal_ = bounds;
  return events;
}

// Repeating a state gives no event, so both signals may report the same change. Full screen is
// stored without an event.
std::vector<WindowEvent> WindowGeometryTracker::onStateChanged(WindowStateFlags state) {
  std::vector<WindowEvent> events;
  if (state.maximized != state_.maximized)
    events.push_back(state.maximized ? WindowEvent::maximized : WindowEvent::unmaximized);
  state_ = state;
  return events;
}

}  // namespace vv
