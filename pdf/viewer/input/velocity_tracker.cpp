#include "pdf/viewer/input/velocity_tracker.h"

namespace vv {

void VelocityTracker::add(uint32_t timeMs, Point position) {
  samples_.push_back({timeMs, position});
  // Unsigned differences survive the server clock wrapping round.
  while (samples_.size() > 2 && timeMs - samples_.front().time > kWindowMs) samples_.pop_front();
}

Point VelocityTracker::velocity(uint32_t releaseTimeMs) const {
  if (samples_.size() < 2) return {};
  const Sample& last = samples_.back();
  if (static_cast<int32_t>(releaseTimeMs - last.time) > static_cast<int32_t>(kRestMs)) return {};
  const Sample* first = nullptr;
  for (const Sample& sample : samples_) {
    if (last.time - sample.time <= kWindowMs) {
      first = &sample;
      break;
    }
  }
  // A busy program gets the moves in between merged into the last one: the two samples left still
  // tell the speed.
  if (!first || first == &last) first = &samples_[samples_.size() - 2];
  if (last.time == first->time) return {};
  const double seconds = (last.time - first->time) / 1000.0;
  return {(last.position.x - first->position.x) / seconds,
          (last.position.y - first->position.y) / seconds};
}

}  // namespace vv
