#pragma once
// GTK in tests: initialisation once per test program, and running the main loop until something
// has happened (bounded by a generous limit that only guards against a hang).

#include <gtk/gtk.h>

#include <chrono>
#include <functional>

namespace vv::test {

inline bool gtkAvailable() {
  static const bool ok = gtk_init_check(nullptr, nullptr);
  return ok;
}

inline bool runMainLoopUntil(const std::function<bool()>& done,
                             std::chrono::seconds limit = std::chrono::seconds(20)) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    g_main_context_iteration(nullptr, FALSE) || g_main_context_iteration(nullptr, TRUE);
  }
  return true;
}

// Lets everything that is ready run (idle callbacks, pending events).
inline void drainMainLoop() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

}  // namespace vv::test

#define VV_REQUIRE_DISPLAY() \
  if (!::vv::test::gtkAvailable()) GTEST_SKIP() << "needs an X display (run under xvfb-run)"
