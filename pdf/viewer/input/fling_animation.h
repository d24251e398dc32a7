#pragma once
// Runs a fling on a widget's frame clock: each frame scrolls the view by what the friction
// simulation travelled since the last one, until it comes to rest, runs into the document's
// edges or is stopped. UI thread only.

#include <gtkmm/widget.h>

#include <functional>
#include <optional>

#include "pdf/viewer/input/friction_simulation.h"

namespace vv {

class FlingAnimation {
 public:
  // `scroll` moves the view by logical pixels and tells whether it moved at all.
  FlingAnimation(Gtk::Widget& widget, std::function<bool(double dx, double dy)> scroll);
  ~FlingAnimation();
  FlingAnimation(const FlingAnimation&) = delete;
  FlingAnimation& operator=(const FlingAnimation&) = delete;

  // `pointerVelocity` in logical pixels per second: the content keeps following the pointer.
  void start(double drag, Point pointerVelocity);
  void stop();
  bool isRunning() const { return tick_ != 0; }

 private:
  bool step(gint64 frameTime);

  Gtk::Widget& widget_;
  std::function<bool(double, double)> scroll_;
  std::optional<FrictionSimulation> simulation_;
  gint64 startTime_ = 0;
  Point travelled_;
  guint tick_ = 0;
};

}  // namespace vv
