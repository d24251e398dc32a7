#pragma once
// The exit-request hook of the start-up sequence: when the user closes the window, the temporary
// support archive is deleted before the application answers that it may exit. At most one such
// hook exists per process.

#include <functional>

#include "base/future.h"
#include "base/scheduler.h"

namespace vv {

class EngineHost;

// How long an exit waits for the support archive to be deleted before it goes ahead anyway: long
// enough for any real archive folder, short enough that closing the window never seems to hang.
inline constexpr Millis kSupportArchiveExitWait{3000};

// A hook registered with the engine host; removed again by `dispose` (or destruction).
class AppExitListener {
 public:
  // `onExitRequested` runs on each exit request; the answer is always "may exit", given when its
  // future completes (with a value or an error) or, at the latest, once `limit` has passed on
  // `scheduler`: then `onLimitPassed` runs first and the answer waits for its future. `host` and
  // `scheduler` must outlive the listener.
  AppExitListener(EngineHost& host, std::function<Future<Unit>()> onExitRequested, Millis limit,
                  std::function<Future<Unit>()> onLimitPassed,
                  Scheduler& scheduler = Scheduler::instance());
  ~AppExitListener();
  AppExitListener(const AppExitListener&) = delete;
  AppExitListener& operator=(const AppExitListener&) = delete;

  void dispose();

 private:
  EngineHost* host_;
  int hookId_ = 0;
};

// Disposes the listener in the process-wide slot, if any, and empties the slot. Safe when empty.
void disposeSupportArchiveExitListener();
// Disposes the previous listener, then registers one that deletes the support archive
// (`SupportEmailService::deleteLogsArchive`, waiting for a deletion already under way) and keeps
// it in the slot. An exit waits for the deletion at most `kSupportArchiveExitWait`, and logs it
// when it goes ahead without it.
void registerSupportArchiveExitListener(EngineHost& host);
// Whether the slot holds a listener.
bool hasSupportArchiveExitListener();

}  // namespace vv
