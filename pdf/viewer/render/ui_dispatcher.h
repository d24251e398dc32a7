#pragma once
// Hands work from engine workers to the UI thread (the GLib main context of the thread that made
// the dispatcher). Tasks posted from any thread run in order on the UI thread, batched into one
// main-loop dispatch; once the dispatcher is closed, tasks still on their way are dropped there.

#include <chrono>
#include <functional>
#include <memory>

namespace vv {

class UiDispatcher {
 public:
  UiDispatcher();
  // Closes: nothing posted through it runs afterwards.
  ~UiDispatcher();
  UiDispatcher(const UiDispatcher&) = delete;
  UiDispatcher& operator=(const UiDispatcher&) = delete;

  // A function that posts a task; safe to copy to and call from any thread, also after the
  // dispatcher is gone (the task is then dropped).
  using Post = std::function<void(std::function<void()> task)>;
  Post poster() const;

  // On the UI thread, within a frame: runs what has been posted so far and waits for more until
  // `done` holds or `budget` has passed, so that work which fits before the frame shows in it.
  // Whatever comes later runs from the main loop as usual.
  void runPosted(std::chrono::microseconds budget, const std::function<bool()>& done);

 private:
  struct Core;
  std::shared_ptr<Core> core_;
};

}  // namespace vv
