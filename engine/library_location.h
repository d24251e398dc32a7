#pragma once
// Where the engine finds the application library: beside its own shared object, whatever the
// current directory or the way the program was started.

#include <string>

namespace vv {

// The folder that holds the engine library (resolved through dladdr), without a trailing slash.
std::string engineLibraryDirectory();
// `<engineLibraryDirectory()>/libvelvarine-app.so`.
std::string defaultAppLibraryPath();

}  // namespace vv
