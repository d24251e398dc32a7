#pragma once
// Loading of the application library and lookup of its entry point. The library stays loaded for
// the life of the process.

#include <string>

#include "engine/engine_host.h"

namespace vv {

struct AppLibraryLoad {
  AppEntryPoint entryPoint = nullptr;  // null when loading failed
  std::string error;                   // why, when it failed
};

AppLibraryLoad loadAppLibrary(const std::string& path);

}  // namespace vv
