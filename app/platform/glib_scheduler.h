#pragma once
// The program's scheduler: the GLib main loop.

#include "base/scheduler.h"

namespace vv {

// Runs on the GLib main context that is the thread-default one at construction.
class GlibScheduler final : public Scheduler {
 public:
  GlibScheduler();
  void post(std::function<void()> task) override;
  TimerHandle postDelayed(Millis delay, std::function<void()> task) override;
  Millis now() const override;
};

}  // namespace vv
