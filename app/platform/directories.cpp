#include "app/platform/directories.h"

#include <glib.h>

#include <cstdlib>

namespace vv {

namespace {
constexpr const char* kAppFolder = "velvarine";

// The XDG base directory in `variable` when it is set to an absolute path (read on every call so
// that a changed environment is honoured), else `fallback` below the home directory.
std::string xdgBase(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  std::string base = (home && home[0] == '/') ? home : g_get_home_dir();
  return base + "/" + fallback;
}

class SystemDirectoryProvider final : public DirectoryProvider {
 public:
  std::string applicationSupportDirectory() const override {
    return xdgBase("XDG_DATA_HOME", ".local/share") + "/" + kAppFolder;
  }
  std::string temporaryDirectory() const override { return g_get_tmp_dir(); }
  std::string configDirectory() const override {
    return xdgBase("XDG_CONFIG_HOME", ".config") + "/" + kAppFolder;
  }
};
}  // namespace

DirectoryProvider& DirectoryProvider::system() {
  static SystemDirectoryProvider provider;
  return provider;
}

}  // namespace vv
