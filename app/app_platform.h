#pragma once
// The native plug-ins the application reaches, as the engine host hands them out. The interfaces
// live as long as the engine view; holders keep them alive beyond that.

#include <memory>

#include "plugins/api/screen_retriever.h"
#include "plugins/api/url_launcher.h"
#include "plugins/api/window_manager.h"

namespace vv {

class EngineHost;

struct AppPlatform {
  std::shared_ptr<WindowManager> windowManager;
  std::shared_ptr<ScreenRetriever> screenRetriever;
  std::shared_ptr<UrlLauncher> urlLauncher;

  // Looks the three plug-ins up; fails (throws std::runtime_error) when one is missing, since the
  // application cannot run without them.
  static AppPlatform fromHost(EngineHost& host);
};

}  // namespace vv
