#pragma once
// Gives a test program its own empty configuration, data and temporary folders. GLib reads these
// once, so each test file asks for the one instance at static initialisation, before anything
// else runs.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vv::test {

struct IsolatedEnvironment {
  std::filesystem::path root;

  IsolatedEnvironment() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vv-root-XXXXXX").string();
    root = mkdtemp(pattern.data());
    for (const char* dir : {"config", "data", "tmp"})
      std::filesystem::create_directories(root / dir);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("TMPDIR", (root / "tmp").c_str(), 1);
    // A desktop without handlers of its own: nothing is launched for real. The icon themes and
    // the MIME database stay visible, since GTK draws its spinners and arrows from them.
    std::error_code ignored;
    for (const char* shared : {"icons", "mime"}) {
      std::filesystem::create_directory_symlink(std::filesystem::path("/usr/share") / shared,
                                                root / "data" / shared, ignored);
    }
    setenv("XDG_DATA_DIRS", (root / "data").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root / "config").c_str(), 1);
  }
  ~IsolatedEnvironment() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  std::filesystem::path logsDirectory() const { return root / "data" / "velvarine" / "logs"; }
};

inline IsolatedEnvironment& isolatedEnvironment() {
  static IsolatedEnvironment environment;
  return environment;
}

}  // namespace vv::test
