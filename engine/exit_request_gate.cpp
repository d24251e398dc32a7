/*
 * Puts the exit question to the hooks as a chain of callbacks: request starts it, and each yes
 * makes askFrom look up the next id until none is left.
 */
#include "engine/exit_request_gate.h"

#include <utility>

namespace vv {

int ExitRequestGate::add(ExitRequestHook hook) {
  int id = nextId_++;
  hooks_.emplace(id, std::move(hook));
  return id;
}

void ExitRequestGate::remove(int id) {
  hooks_.erase(id);
}

void ExitRequestGate::request(std::function<void(bool)> done) {
  *pending_ = true;
  auto pending = pending_;
  auto finish =
      std::make_shared<std::function<void(bool)>>([pending, done = std::move(done)](bool mayExit) {
        *pending = false;
        done(mayExit);
      });
  askFrom(0, finish);
}

void ExitRequestGate::askFrom(int afterId, std::shared_ptr<std::function<void(bool)>> done) {
  // Ids start at 1, so 0 finds the first hook. With ids 1 and 3 left, the searches start from 0, 1
  // and 3, and the last ends in yes.
  auto next = hooks_.upper_bound(afterId);
  if (next == hooks_.end()) {
    (*done)(true);
    return;
  }
  int id = next->first;
  auto hook = next->second;  // a hook may remove itself while it is being asked
  auto answered = std::make_shared<bool>(false);
  std::weak_ptr<bool> alive = alive_;
  hook([this, id, done, answered, alive](bool mayExit) {
    if (*answered || alive.expired()) return;
    *answered = true;
    if (!mayExit) {
      (*done)(false);
      return;
    }
    askFrom(id, done);
  });
}

}  // namespace vv
