#pragma once
// What the window-state service needs of the window and of the desktop's displays (GTK-free).
// Coordinates and sizes are logical pixels in the desktop's coordinate space.

#include <optional>
#include <vector>

#include "base/future.h"
#include "base/geometry.h"

namespace vv {

class WindowStateWindowAdapter {
 public:
  virtual ~WindowStateWindowAdapter() = default;
  // The bounds the window returns to when it is neither maximised nor full screen; none when
  // unknown (the service then uses position and size).
  virtual Future<std::optional<Rect>> getNormalBounds() = 0;
  virtual Future<Point> getPosition() = 0;
  virtual Future<Size> getSize() = 0;
  virtual Future<bool> isMaximized() = 0;
  virtual Future<Unit> setBounds(Rect bounds) = 0;
  virtual Future<Unit> maximize() = 0;
};

class WindowDisplayBoundsProvider {
 public:
  virtual ~WindowDisplayBoundsProvider() = default;
  // The visible area of each display, in the order the desktop reports them.
  virtual Future<std::vector<Rect>> getAvailableDisplayBounds() = 0;
};

}  // namespace vv
