/*
 * Chooses the header bar on X11 by exact, case-sensitive name; null, tested before strcmp, gives
 * false.
 */
#include "launcher/title_bar_decision.h"

#include <cstring>

namespace vv {

bool shouldUseHeaderBar(bool isX11Screen, const char* windowManagerName) {
  if (!isX11Screen) return true;
  return windowManagerName != nullptr && std::strcmp(windowManagerName, "GNOME Shell") == 0;
}

}  // namespace vv
