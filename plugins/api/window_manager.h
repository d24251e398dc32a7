#pragma once
// What the application asks of the window manager plug-in (GTK-free). Coordinates and sizes are
// logical pixels in the desktop's coordinate space. Every operation completes on the UI thread.

#include <sigc++/sigc++.h>

#include <optional>
#include <string>

#include "base/future.h"
#include "base/geometry.h"

namespace vv {

inline constexpr const char* kWindowManagerPluginName = "WindowManagerPlugin";

enum class WindowEvent { moved, resized, maximized, unmaximized, close };

// How `waitUntilReadyToShow` prepares the window.
struct WindowOptions {
  std::optional<Size> size;
  bool center = false;
};

class WindowManager {
 public:
  virtual ~WindowManager() = default;

  // Starts watching the window; events are reported from then on. Repeated calls do nothing.
  virtual Future<Unit> ensureInitialized() = 0;
  // Leaves full screen, restores a minimised window, applies `options`; completes when the
  // window can be shown.
  virtual Future<Unit> waitUntilReadyToShow(WindowOptions options) = 0;

  virtual Future<Unit> setTitle(const std::string& title) = 0;
  virtual Future<Unit> setMinimumSize(Size size) = 0;
  virtual Future<Unit> setSize(Size size) = 0;
  virtual Future<Unit> setPosition(Point position) = 0;
  virtual Future<Unit> setBounds(Rect bounds) = 0;

  // The window's current bounds (position of its frame and size of its content).
  virtual Future<Rect> getBounds() = 0;
  virtual Future<Point> getPosition() = 0;
  virtual Future<Size> getSize() = 0;
  // The bounds the window last had while neither maximised nor full screen: what it returns to
  // when it is unmaximised. None before the window has had any.
  virtual Future<std::optional<Rect>> getNormalBounds() = 0;

  virtual Future<Unit> maximize() = 0;
  virtual Future<Unit> unmaximize() = 0;
  virtual Future<bool> isMaximized() = 0;
  virtual Future<bool> isFullScreen() = 0;
  virtual Future<bool> isVisible() = 0;
  virtual Future<bool> isFocused() = 0;

  virtual Future<Unit> show() = 0;
  virtual Future<Unit> focus() = 0;
  // Closes the window at the application's own request: no close event and no exit-request hook
  // (the application has already decided).
  virtual Future<Unit> close() = 0;

  // Window events. `close` is reported when the user asks to close the window; whether it then
  // closes is decided by the application's exit-request hook. Keep the connection, or use a
  // sigc::trackable slot, so that the listener ends with its owner.
  virtual sigc::connection addListener(sigc::slot<void(WindowEvent)> listener) = 0;
};

}  // namespace vv
