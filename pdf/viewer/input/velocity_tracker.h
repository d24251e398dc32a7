#pragma once
// The pointer's velocity at the end of a drag, from its last positions with the X server's event
// times (milliseconds, wrapping): the travel over the last 100 ms before the last sample (or
// between the last two samples when they are further apart), and nothing when the pointer rested
// for more than 40 ms before the release. GTK-free.

#include <cstdint>
#include <deque>

#include "base/geometry.h"

namespace vv {

class VelocityTracker {
 public:
  static constexpr uint32_t kWindowMs = 100;
  static constexpr uint32_t kRestMs = 40;

  void reset() { samples_.clear(); }
  void add(uint32_t timeMs, Point position);
  // Units per second at the release at `releaseTimeMs`.
  Point velocity(uint32_t releaseTimeMs) const;

 private:
  struct Sample {
    uint32_t time;
    Point position;
  };
  std::deque<Sample> samples_;
};

}  // namespace vv
