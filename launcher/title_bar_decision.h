#pragma once
// Plain window title or header bar: a header bar everywhere except on X11 under a window manager
// other than GNOME Shell, whose own decorations are kept (GNOME Shell draws client-side ones).

namespace vv {

// `windowManagerName` may be null (no window manager reported).
bool shouldUseHeaderBar(bool isX11Screen, const char* windowManagerName);

}  // namespace vv
