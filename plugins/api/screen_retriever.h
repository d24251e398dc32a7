#pragma once
// What the application asks of the screen enumeration plug-in (GTK-free). Logical pixels in the
// desktop's coordinate space.

#include <optional>
#include <string>
#include <vector>

#include "base/future.h"
#include "base/geometry.h"

namespace vv {

inline constexpr const char* kScreenRetrieverPluginName = "ScreenRetrieverPlugin";

struct ScreenDisplay {
  std::string id;
  std::string name;
  Size size;                             // the full monitor
  std::optional<Point> visiblePosition;  // the work area (without panels and docks)
  std::optional<Size> visibleSize;
  double scaleFactor = 1;
};

class ScreenRetriever {
 public:
  virtual ~ScreenRetriever() = default;
  // Every display, in the order the desktop reports them.
  virtual Future<std::vector<ScreenDisplay>> getAllDisplays() = 0;
  // The primary display; the first one when the desktop names none. Fails without displays.
  virtual Future<ScreenDisplay> getPrimaryDisplay() = 0;
};

}  // namespace vv
