#pragma once
// GTK in tests: initialisation once per test program, and running the main loop until something
// has happened (bounded by a generous limit that only guards against a hang).

#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include "support/display_required.h"

namespace vv::test {

inline bool gtkAvailable() {
  static const bool ok = gtk_init_check(nullptr, nullptr);
  return ok;
}

inline bool runMainLoopUntil(const std::function<bool()>& done,
                             std::chrono::seconds limit = std::chrono::seconds(20)) {
  auto until = std::chrono::steady_clock::now() + limit;
  // Wakes the loop now and then, for conditions that no main-loop event announces (a file
  // written by another process).
  guint wake = g_timeout_add(
      20, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  bool met = true;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) {
      met = false;
      break;
    }
    g_main_context_iteration(nullptr, TRUE);
  }
  g_source_remove(wake);
  return met;
}

// Lets everything that is ready run (idle callbacks, pending events).
inline void drainMainLoop() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

// Waits until the display server has handled every request so far and its answers (configure
// notifications and the like) have been dispatched.
inline void settleDisplay() {
  for (int round = 0; round < 2; ++round) {
    if (GdkDisplay* display = gdk_display_get_default()) gdk_display_sync(display);
    drainMainLoop();
  }
}

}  // namespace vv::test

#define VV_REQUIRE_DISPLAY() \
  if (!::vv::test::gtkAvailable()) VV_DISPLAY_MISSING()
