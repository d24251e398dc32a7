#pragma once
// The exit-request hook of the start-up sequence: when the user closes the window, the temporary
// support archive is deleted before the application answers that it may exit. At most one such
// hook exists per process.

#include <functional>

#include "app/platform/async.h"

namespace vv {

class EngineHost;

// A hook registered with the engine host; removed again by `dispose` (or destruction).
class AppExitListener {
 public:
  // `onExitRequested` runs on each exit request; the answer is always "may exit", given when its
  // future completes (with a value or an error). `host` must outlive the listener.
  AppExitListener(EngineHost& host, std::function<Future<Unit>()> onExitRequested);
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
// (`SupportEmailService::deleteLogsArchive`) and keeps it in the slot.
void registerSupportArchiveExitListener(EngineHost& host);
// Whether the slot holds a listener.
bool hasSupportArchiveExitListener();

}  // namespace vv
