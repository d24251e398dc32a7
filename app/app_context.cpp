/*
 * Makes a new wrapper on each call around the window manager or screen retriever from the
 * configuration, so two calls return separate objects over the same plug-in.
 */
#include "app/app_context.h"

namespace vv {

AppContext::AppContext(MyAppConfiguration configuration, Scheduler& scheduler)
    : configuration_(std::move(configuration)), scheduler_(scheduler) {}

std::shared_ptr<WindowStateWindowAdapter> AppContext::windowStateAdapter() const {
  return std::make_shared<WindowManagerAdapter>(configuration_.platform.windowManager);
}

std::shared_ptr<WindowDisplayBoundsProvider> AppContext::displayBoundsProvider() const {
  return std::make_shared<WindowManagerDisplayBoundsProvider>(
      configuration_.platform.screenRetriever);
}

}  // namespace vv
