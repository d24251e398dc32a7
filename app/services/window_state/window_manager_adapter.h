#pragma once
// The window-state service's view of the window manager and screen enumeration plug-ins. One
// pair serves both the start-up bootstrap and the shell (GTK-free).

#include <memory>

#include "app/services/window_state/window_state_adapters.h"
#include "plugins/api/screen_retriever.h"
#include "plugins/api/window_manager.h"

namespace vv {

// Forwards to the window manager. Normal bounds are the window manager's: the bounds the window
// last had while neither maximised nor full screen, so that a window saved while maximised
// still unmaximises to the size the user gave it.
class WindowManagerAdapter final : public WindowStateWindowAdapter {
 public:
  explicit WindowManagerAdapter(std::shared_ptr<WindowManager> windowManager)
      : windowManager_(std::move(windowManager)) {}

  Future<std::optional<Rect>> getNormalBounds() override;
  Future<Point> getPosition() override { return windowManager_->getPosition(); }
  Future<Size> getSize() override { return windowManager_->getSize(); }
  Future<bool> isMaximized() override { return windowManager_->isMaximized(); }
  Future<Unit> setBounds(Rect bounds) override { return windowManager_->setBounds(bounds); }
  Future<Unit> maximize() override { return windowManager_->maximize(); }

 private:
  std::shared_ptr<WindowManager> windowManager_;
};

// Each display's visible area: the work-area position (the origin when the display reports none)
// and the work-area size (the full size when it reports none).
class WindowManagerDisplayBoundsProvider final : public WindowDisplayBoundsProvider {
 public:
  explicit WindowManagerDisplayBoundsProvider(std::shared_ptr<ScreenRetriever> screens)
      : screens_(std::move(screens)) {}

  Future<std::vector<Rect>> getAvailableDisplayBounds() override;
  static Rect visibleArea(const ScreenDisplay& display);

 private:
  std::shared_ptr<ScreenRetriever> screens_;
};

}  // namespace vv
