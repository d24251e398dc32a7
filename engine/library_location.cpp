#include "engine/library_location.h"

#include <dlfcn.h>
#include <glib.h>

#include <cstdlib>

namespace vv {

std::string engineLibraryDirectory() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&engineLibraryDirectory), &info) == 0 || !info.dli_fname)
    return ".";
  // dli_fname is the path the loader used; resolve it so a relative path or symlink still works.
  char* resolved = realpath(info.dli_fname, nullptr);
  std::string path = resolved ? resolved : info.dli_fname;
  free(resolved);
  char* dir = g_path_get_dirname(path.c_str());
  std::string result = dir;
  g_free(dir);
  return result;
}

std::string defaultAppLibraryPath() {
  return engineLibraryDirectory() + "/libvelvarine-app.so";
}

}  // namespace vv
