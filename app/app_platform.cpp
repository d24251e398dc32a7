/*
 * Collects the three plug-ins by name into one struct and checks them together after the last
 * lookup, so an AppPlatform that is returned holds no null pointer.
 */
#include "app/app_platform.h"

#include <stdexcept>

#include "engine/engine_host.h"

namespace vv {

AppPlatform AppPlatform::fromHost(EngineHost& host) {
  AppPlatform platform;
  platform.windowManager = host.findPlugin<WindowManager>(kWindowManagerPluginName);
  platform.screenRetriever = host.findPlugin<ScreenRetriever>(kScreenRetrieverPluginName);
  platform.urlLauncher = host.findPlugin<UrlLauncher>(kUrlLauncherPluginName);
  if (!platform.windowManager || !platform.screenRetriever || !platform.urlLauncher)
    throw std::runtime_error("a native plug-in is not registered");
  return platform;
}

}  // namespace vv
