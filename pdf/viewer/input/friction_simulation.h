#pragma once
// A fling slowing down under friction: the velocity is v0·drag^t and the position
// x0 + v0·(drag^t − 1)/ln(drag), t in seconds, where `drag` is the share of the velocity left
// after one second. Both axes share the drag, so a fling keeps its direction while it slows.
// GTK-free.

#include "base/geometry.h"

namespace vv {

class FrictionSimulation {
 public:
  // Below this speed (units per second) the motion counts as over: less than a logical pixel in
  // a second is no longer seen to move.
  static constexpr double kRestingSpeed = 1.0;

  // `drag` in (0, 1); anything else stops at once.
  FrictionSimulation(double drag, Point start, Point velocity, double restingSpeed = kRestingSpeed);

  Point position(double seconds) const;
  Point velocity(double seconds) const;
  // Where the motion would end if it never stopped (t → ∞).
  Point finalPosition() const;
  // When the speed falls to the resting speed; 0 when it starts there.
  double duration() const { return duration_; }
  bool isDone(double seconds) const { return seconds >= duration_; }

 private:
  double drag_;
  double logDrag_;
  Point start_;
  Point velocity_;
  double duration_ = 0;
};

}  // namespace vv
