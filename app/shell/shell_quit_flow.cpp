/*
 * Runs the clean-up steps for leaving the program as chains of futures. An absent step counts as
 * done, so callers fill in only what they have. Quitting uses one chain, where a failure stops
 * everything after it; closing the window uses two independent chains.
 */
#include "app/shell/shell_quit_flow.h"

#include "app/services/log/app_log_service.h"
#include "app/services/log/debug_print.h"
#include "app/services/support_email/support_email_service.h"
#include "base/error_text.h"

namespace vv {
namespace {

// Runs `step` when it exists; a step that throws instead of failing its future fails the same way.
Future<Unit> run(const std::function<Future<Unit>()>& step) {
  if (!step) return readyUnit();
  try {
    return step();
  } catch (...) {
    // Turning the exception into a failed future sends it to the error handler at the end of the
    // chain, instead of out of the caller.
    return Future<Unit>::failed(std::current_exception());
  }
}

}  // namespace

ShellQuitSteps ShellQuitSteps::program() {
  ShellQuitSteps steps;
  steps.deleteLogsArchive = [] { return SupportEmailService::instance().deleteLogsArchive(); };
  steps.flushAndCloseLog = [] { return AppLogService::instance().flushAndClose(); };
  return steps;
}

Future<Unit> runQuitFlow(const ShellQuitSteps& steps) {
  Promise<Unit> done;
  // Each continuation copies the steps, because it may run after the caller's object is gone.
  run(steps.flushPendingWindowStateSave)
      .chain([steps](const Unit&) { return run(steps.waitForPreferenceWrites); })
      .chain([steps](const Unit&) { return run(steps.deleteLogsArchive); })
      .chain([steps](const Unit&) { return run(steps.flushAndCloseLog); })
      .chain([steps](const Unit&) { return run(steps.closeWindow); })
      .then([done](const Unit&) { done.resolve(Unit{}); },
            [done](std::exception_ptr error) {
              debugPrint("Quit flow error: " + errorText(error));
              // The returned future resolves after a failure too, so its completion does not prove
              // that the window was closed.
              done.resolve(Unit{});
            });
  return done.future();
}

void startWindowCloseCleanup(const ShellQuitSteps& steps) {
  run(steps.flushPendingWindowStateSave)
      .chain([steps](const Unit&) { return run(steps.waitForPreferenceWrites); })
      .then(nullptr, [](std::exception_ptr) {});
  // A separate chain, so a failed window-state flush does not keep the log from being closed.
  run(steps.deleteLogsArchive)
      .chain([steps](const Unit&) { return run(steps.flushAndCloseLog); })
      .then(nullptr, [](std::exception_ptr) {});
}

}  // namespace vv
