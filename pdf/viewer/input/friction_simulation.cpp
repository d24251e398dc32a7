/*
 * Computes a decaying motion in closed form, so any time can be asked for in any order.
 */
#include "pdf/viewer/input/friction_simulation.h"

#include <cmath>

namespace vv {

FrictionSimulation::FrictionSimulation(double drag, Point start, Point velocity,
                                       double restingSpeed)
    : drag_(drag), logDrag_(0), start_(start), velocity_(velocity) {
  const bool valid = drag > 0 && drag < 1 && std::isfinite(velocity.x) && std::isfinite(velocity.y);
  if (!valid) {
    // logDrag_ stays 0 here, which the other methods test before dividing by it.
    drag_ = 0;
    velocity_ = {};
    return;
  }
  logDrag_ = std::log(drag);
  const double speed = std::hypot(velocity.x, velocity.y);
  if (speed > restingSpeed && restingSpeed > 0) {
    // Solves speed · drag^t = restingSpeed for t. With drag 0.1, speed 100 and resting speed 1,
    // ln(0.01) / ln(0.1) gives 2 seconds.
    duration_ = std::log(restingSpeed / speed) / logDrag_;
  }
}

Point FrictionSimulation::position(double seconds) const {
  if (logDrag_ == 0) return start_;
  const double travelled = (std::pow(drag_, seconds) - 1) / logDrag_;
  return {start_.x + velocity_.x * travelled, start_.y + velocity_.y * travelled};
}

Point FrictionSimulation::velocity(double seconds) const {
  if (logDrag_ == 0) return {};
  const double left = std::pow(drag_, seconds);
  return {velocity_.x * left, velocity_.y * left};
}

Point FrictionSimulation::finalPosition() const {
  if (logDrag_ == 0) return start_;
  // As drag^t falls to 0, the travelled factor tends to -1 / logDrag_, which is positive because
  // the logarithm is negative.
  return {start_.x - velocity_.x / logDrag_, start_.y - velocity_.y / logDrag_};
}

}  // namespace vv
