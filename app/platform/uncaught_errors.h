#pragma once
// The process-wide hook for exceptions that escape a callback the platform layer runs: a task
// posted to the UI thread, a continuation of background work, a worker job. Such an exception
// never ends the program; it is handed to the handler, and when no handler takes it, the default
// report (one line on standard error) follows.

#include <exception>
#include <functional>

namespace vv {

// Answers whether it handled the error; false lets the default report happen too.
using UncaughtErrorHandler = std::function<bool(std::exception_ptr error)>;

// Installs `handler` (none clears it) and returns the previous one. Any thread.
UncaughtErrorHandler setUncaughtErrorHandler(UncaughtErrorHandler handler);
UncaughtErrorHandler currentUncaughtErrorHandler();

// Passes `error` to the handler, then reports it on standard error unless it was handled.
// Any thread; never throws (a handler that throws counts as not handled).
void reportUncaughtError(std::exception_ptr error) noexcept;

}  // namespace vv
