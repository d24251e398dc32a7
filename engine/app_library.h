#pragma once
// Loading of the application library and lookup of its entry point. The library stays loaded for
// the life of the process. Its symbols bind on first use (lazily): the program starts sooner.

#include <string>

#include "engine/engine_host.h"

namespace vv {

struct AppLibraryLoad {
  AppEntryPoint entryPoint = nullptr;  // null when loading failed
  std::string error;                   // why, when it failed
};

// Starts loading the library at `path` on a thread of its own, from the start of the process: the
// loader's work on it (mapping, relocating tens of thousands of symbols, its dependencies) then
// runs beside the toolkit's own start-up instead of after it. Failures are left to
// loadAppLibrary, which reports them. At most one preload per process.
void preloadAppLibrary(const std::string& path);

// Waits for a preload, then loads `path` (at once when the preload already loaded it).
AppLibraryLoad loadAppLibrary(const std::string& path);

}  // namespace vv
