#pragma once
// Reads, validates and writes the main window's bounds and maximised state in the preferences
// store, so that the window comes back where the user left it (GTK-free).
//
// Saves are debounced: `scheduleSave` (re)starts a timer and the state is written once, when the
// window has been still for the save delay. All calls on the UI thread. The store, the adapter
// and the provider must outlive every save the service starts.

#include <chrono>
#include <memory>
#include <optional>

#include "app/platform/preferences_store.h"
#include "app/services/window_state/window_state_adapters.h"
#include "base/future.h"
#include "base/geometry.h"
#include "base/scheduler.h"

namespace vv {

inline constexpr const char* kWindowStateXKey = "window_state_x";
inline constexpr const char* kWindowStateYKey = "window_state_y";
inline constexpr const char* kWindowStateWidthKey = "window_state_width";
inline constexpr const char* kWindowStateHeightKey = "window_state_height";
inline constexpr const char* kWindowStateIsMaximizedKey = "window_state_is_maximized";

inline constexpr Millis kWindowStateSaveDelay{400};

struct WindowRestoreState {
  Rect bounds;
  bool maximized = false;
  bool operator==(const WindowRestoreState&) const = default;
};

class WindowStateService {
 public:
  WindowStateService(PreferencesStore& store, std::shared_ptr<WindowStateWindowAdapter> window,
                     std::shared_ptr<WindowDisplayBoundsProvider> displays,
                     Millis saveDelay = kWindowStateSaveDelay,
                     Scheduler& scheduler = Scheduler::instance());
  ~WindowStateService();  // drops a pending save
  WindowStateService(const WindowStateService&) = delete;
  WindowStateService& operator=(const WindowStateService&) = delete;

  // The saved state placed on the current displays; none when nothing (or only part) was saved.
  Future<std::optional<WindowRestoreState>> restore();
  // Applies `restore()` to the window (bounds, then maximise); whether saved bounds were applied.
  Future<bool> restoreAndApply();
  // (Re)starts the save timer. A failure of the timed save is logged.
  void scheduleSave();
  // Writes the current window state now (and cancels a pending timer).
  Future<Unit> save();
  // When a save is pending: cancels the timer and saves now. Otherwise completes at once.
  Future<Unit> flushPendingSave();
  // Cancels a pending save timer; the pending save is dropped.
  void dispose();
  bool hasPendingSave() const { return timer_.isActive(); }

 private:
  PreferencesStore& store_;
  std::shared_ptr<WindowStateWindowAdapter> window_;
  std::shared_ptr<WindowDisplayBoundsProvider> displays_;
  Millis saveDelay_;
  Scheduler& scheduler_;
  TimerHandle timer_;
};

}  // namespace vv
