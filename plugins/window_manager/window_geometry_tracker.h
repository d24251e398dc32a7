#pragma once
// Follows a window's configure and state notifications: which window events they amount to, and
// the bounds the window last had while neither maximised nor full screen (its "normal" bounds,
// which it returns to when unmaximised). GTK-free.

#include <optional>
#include <vector>

#include "base/geometry.h"
#include "plugins/api/window_manager.h"

namespace vv {

struct WindowStateFlags {
  bool maximized = false;
  bool fullScreen = false;
  bool operator==(const WindowStateFlags&) const = default;
};

class WindowGeometryTracker {
 public:
  // The window now has `bounds`, in state `state` as the desktop reports it at that moment.
  std::vector<WindowEvent> onConfigure(Rect bounds, WindowStateFlags state);
  std::vector<WindowEvent> onStateChanged(WindowStateFlags state);

  std::optional<Rect> normalBounds() const { return normal_; }
  std::optional<Rect> bounds() const { return bounds_; }
  WindowStateFlags state() const { return state_; }

 private:
  std::optional<Rect> bounds_;
  std::optional<Rect> normal_;
  WindowStateFlags state_;
};

}  // namespace vv
