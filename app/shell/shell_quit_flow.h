#pragma once
// Leaving the application (GTK-free). Quitting flushes a pending window-state save, waits (bounded)
// for the preference writes still queued, deletes the support log archive, flushes and closes the
// log and closes the window, each step awaited; the
// first failure is printed as "Quit flow error: <text>" and the remaining steps are skipped, so
// the window stays open. Closing the window from the window manager starts the same clean-up
// without waiting for it (the exit itself goes through the exit hook).

#include <functional>

#include "base/future.h"

namespace vv {

struct ShellQuitSteps {
  std::function<Future<Unit>()> flushPendingWindowStateSave;  // none: no window-state service
  std::function<Future<Unit>()> deleteLogsArchive;
  std::function<Future<Unit>()> flushAndCloseLog;
  std::function<Future<Unit>()> closeWindow;
  // none: nothing to wait for. Never fails; gives up after its own limit.
  std::function<Future<Unit>()> waitForPreferenceWrites;

  // The program's steps: the support e-mail service's archive and the log service.
  static ShellQuitSteps program();
};

// The quit steps, in order, each awaited. Never fails.
Future<Unit> runQuitFlow(const ShellQuitSteps& steps);

// `onWindowClose`: starts the window-state flush followed by the wait for preference writes and,
// separately, the archive deletion followed by the log's flush and close. Nothing is awaited and
// nothing fails.
void startWindowCloseCleanup(const ShellQuitSteps& steps);

}  // namespace vv
