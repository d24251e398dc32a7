#include "engine/app_library.h"

#include <dlfcn.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace vv {

namespace {

// Never destroyed: the process may end while a preload still runs.
struct Preload {
  std::mutex mutex;
  std::condition_variable finished;
  bool started = false;
  bool done = false;
};

Preload& preload() {
  static auto* state = new Preload;
  return *state;
}

}  // namespace

void preloadAppLibrary(const std::string& path) {
  Preload& state = preload();
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.started) return;
    state.started = true;
  }
  std::thread([path, &state] {
    // The handle is dropped on purpose: the library stays loaded, and loadAppLibrary's own
    // dlopen takes its reference.
    dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    std::lock_guard<std::mutex> lock(state.mutex);
    state.done = true;
    state.finished.notify_all();
  }).detach();
}

AppLibraryLoad loadAppLibrary(const std::string& path) {
  {
    Preload& state = preload();
    std::unique_lock<std::mutex> lock(state.mutex);
    state.finished.wait(lock, [&state] { return !state.started || state.done; });
  }
  AppLibraryLoad result;
  void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    result.error = why ? why : "cannot open " + path;
    return result;
  }
  dlerror();
  void* symbol = dlsym(handle, kAppEntryPointSymbol);
  if (!symbol) {
    const char* why = dlerror();
    result.error = why ? why : std::string(kAppEntryPointSymbol) + " not found in " + path;
    return result;
  }
  result.entryPoint = reinterpret_cast<AppEntryPoint>(symbol);
  return result;
}

}  // namespace vv
