/*
 * Builds an ordered list of candidate paths for a data file and returns the first that is a
 * regular file. The data directories are worked out once, on the first search, and reused for the
 * life of the process; the override variable is read again on each call.
 */
#include "app/platform/installed_files.h"

#include <dlfcn.h>
#include <glib.h>

#include <filesystem>
#include <vector>

namespace vv {
namespace fs = std::filesystem;
namespace {

// The folder of the binary this code is linked into: the application library, or a test program.
std::optional<fs::path> binaryDirectory() {
  Dl_info info{};
  // dladdr names the loaded object that contains this function, which need not be the main
  // executable.
  if (dladdr(reinterpret_cast<void*>(&findInstalledFile), &info) == 0 ||
      info.dli_fname == nullptr) {
    return std::nullopt;
  }
  std::error_code error;
  const fs::path binary = fs::weakly_canonical(info.dli_fname, error);
  if (error) return std::nullopt;
  return binary.parent_path();
}

const std::vector<fs::path>& dataDirectories() {
  static const std::vector<fs::path> directories = [] {
    std::vector<fs::path> found;
    if (auto dir = binaryDirectory()) {
      found.push_back(*dir / "../share/velvarine");
      found.push_back(*dir / "../../share/velvarine");
    }
    found.push_back(fs::path(g_get_user_data_dir()) / "velvarine");
    for (const gchar* const* dir = g_get_system_data_dirs(); dir && *dir; ++dir) {
      found.push_back(fs::path(*dir) / "velvarine");
    }
    return found;
  }();
  return directories;
}

}  // namespace

std::optional<std::string> findInstalledFile(const std::string& folder, const std::string& name,
                                             const char* overrideVariable) {
  std::vector<fs::path> candidates;
  if (const char* dir = overrideVariable ? g_getenv(overrideVariable) : nullptr) {
    // The override directory holds the file directly; `folder` is not added.
    candidates.push_back(fs::path(dir) / name);
  }
  for (const fs::path& dir : dataDirectories()) candidates.push_back(dir / folder / name);
  for (const fs::path& file : candidates) {
    // With an error_code, a candidate that cannot be examined is passed over instead of throwing.
    std::error_code error;
    if (fs::is_regular_file(file, error)) return file.lexically_normal().string();
  }
  return std::nullopt;
}

}  // namespace vv
