#pragma once
// The application's exit-request hooks and the question put to them when the window is about to
// close. Hooks are asked one after the other, in the order added; the first "no" ends the
// request. One request at a time: a close while a request is pending is refused by the caller.

#include <map>
#include <memory>

#include "engine/engine_host.h"

namespace vv {

class ExitRequestGate {
 public:
  int add(ExitRequestHook hook);
  void remove(int id);
  bool hasHooks() const { return !hooks_.empty(); }
  bool isPending() const { return *pending_; }

  // Asks every hook; `done(true)` when all answered yes. `done` may run synchronously. A hook that
  // answers twice is heard once. The gate may be destroyed while a request is pending: late
  // answers are then dropped.
  void request(std::function<void(bool mayExit)> done);

 private:
  void askFrom(int afterId, std::shared_ptr<std::function<void(bool)>> done);

  std::map<int, ExitRequestHook> hooks_;
  int nextId_ = 1;
  std::shared_ptr<bool> pending_ = std::make_shared<bool>(false);
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // expires with the gate
};

}  // namespace vv
