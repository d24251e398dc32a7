/*
 * Keeps one process-wide handler behind a mutex and gives it each reported exception, falling back
 * to a line on standard error.
 */
#include "app/platform/uncaught_errors.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "base/error_text.h"

namespace vv {

namespace {
std::mutex& handlerMutex() {
  static std::mutex m;
  return m;
}
UncaughtErrorHandler& handlerSlot() {
  static auto* handler = new UncaughtErrorHandler();  // used until the process ends
  return *handler;
}
}  // namespace

UncaughtErrorHandler setUncaughtErrorHandler(UncaughtErrorHandler handler) {
  std::lock_guard lock(handlerMutex());
  auto previous = std::move(handlerSlot());
  handlerSlot() = std::move(handler);
  return previous;
}

UncaughtErrorHandler currentUncaughtErrorHandler() {
  std::lock_guard lock(handlerMutex());
  return handlerSlot();
}

void reportUncaughtError(std::exception_ptr error) noexcept {
  bool handled = false;
  try {
    // Works on a copy taken under the lock, so the handler runs unlocked and may install another
    // one.
    if (auto handler = currentUncaughtErrorHandler()) handled = handler(error);
  } catch (...) {
    handled = false;
  }
  if (handled) return;
  // Building the text can throw too; letting that out of a noexcept function would terminate the
  // program.
  try {
    const std::string line = "Unhandled error: " + errorText(error) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
  } catch (...) {
  }
}

}  // namespace vv
