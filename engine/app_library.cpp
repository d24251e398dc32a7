#include "engine/app_library.h"

#include <dlfcn.h>

namespace vv {

AppLibraryLoad loadAppLibrary(const std::string& path) {
  AppLibraryLoad result;
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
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
