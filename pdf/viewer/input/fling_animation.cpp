/*
 * Drives a friction simulation from the widget's frame clock, turning its positions into scroll
 * steps.
 */
#include "pdf/viewer/input/fling_animation.h"

#include <gdkmm/frameclock.h>
#include <glib.h>

#include <algorithm>

namespace vv {

FlingAnimation::FlingAnimation(Gtk::Widget& widget, std::function<bool(double, double)> scroll)
    : widget_(widget), scroll_(std::move(scroll)) {}

FlingAnimation::~FlingAnimation() {
  stop();
}

void FlingAnimation::start(double drag, Point pointerVelocity) {
  stop();
  simulation_.emplace(drag, Point{}, pointerVelocity);
  // Covers a fling too slow to move and a widget not on screen; tick_ stays 0, so isRunning is
  // false.
  if (simulation_->duration() <= 0 || !widget_.get_mapped()) {
    simulation_.reset();
    return;
  }
  // Frame times count in the same monotonic microseconds.
  startTime_ = g_get_monotonic_time();
  travelled_ = {};
  tick_ = widget_.add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>& clock) {
    if (step(clock->get_frame_time())) return true;
    // Returning false makes GTK remove the callback, so the id is cleared here to keep stop from
    // removing it again.
    tick_ = 0;
    simulation_.reset();
    return false;
  });
}

void FlingAnimation::stop() {
  if (tick_) widget_.remove_tick_callback(tick_);
  tick_ = 0;
  simulation_.reset();
}

bool FlingAnimation::step(gint64 frameTime) {
  if (!simulation_) return false;
  // A frame's time can lie before startTime_, so negative times count as zero.
  const double t = std::max<gint64>(0, frameTime - startTime_) / 1e6;
  const Point at = simulation_->position(t);
  const double dx = at.x - travelled_.x, dy = at.y - travelled_.y;
  travelled_ = at;
  // The content follows the pointer: the view scrolls the other way.
  const bool moved = scroll_(-dx, -dy);
  // A step of zero, as at t = 0, is no sign of an edge, so the fling goes on.
  return !simulation_->isDone(t) && (moved || (dx == 0 && dy == 0));
}

}  // namespace vv
