#include "app/constants/app_assets.h"

#include <dlfcn.h>
#include <glib.h>

#include <filesystem>
#include <set>
#include <vector>

#include "app/services/log/app_log_service.h"

namespace vv {
namespace fs = std::filesystem;
namespace {

std::optional<fs::path> libraryDirectory() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&findAssetFile), &info) == 0 || info.dli_fname == nullptr) {
    return std::nullopt;
  }
  std::error_code error;
  const fs::path library = fs::weakly_canonical(info.dli_fname, error);
  if (error) return std::nullopt;
  return library.parent_path();
}

std::vector<fs::path> assetDirectories() {
  std::vector<fs::path> directories;
  if (const char* dir = g_getenv("VELVARINE_ASSET_DIR")) directories.emplace_back(dir);
  if (auto dir = libraryDirectory()) {
    directories.push_back(*dir / "../share/velvarine");
    directories.push_back(*dir / "../../share/velvarine");
  }
  directories.push_back(fs::path(g_get_user_data_dir()) / "velvarine");
  for (const gchar* const* dir = g_get_system_data_dirs(); dir && *dir; ++dir) {
    directories.push_back(fs::path(*dir) / "velvarine");
  }
  return directories;
}

}  // namespace

std::optional<std::string> findAssetFile(const std::string& name) {
  std::string relative = name;
  if (relative.rfind("assets/", 0) == 0) relative = relative.substr(7);
  static const std::vector<fs::path> directories = assetDirectories();
  for (const fs::path& dir : directories) {
    std::error_code error;
    const fs::path file = dir / relative;
    if (fs::is_regular_file(file, error)) return file.lexically_normal().string();
  }
  return std::nullopt;
}

Glib::RefPtr<Gdk::Pixbuf> loadAssetImage(const std::string& name, int width, int height) {
  static std::set<std::string> reported;
  const auto file = findAssetFile(name);
  try {
    if (file) return Gdk::Pixbuf::create_from_file(*file, width, height, true);
  } catch (const Glib::Error& error) {
    if (reported.insert(name).second) {
      AppLogService::instance().log("AppAssets: cannot read " + *file + ": " + error.what());
    }
    return {};
  }
  if (reported.insert(name).second) AppLogService::instance().log("AppAssets: missing " + name);
  return {};
}

}  // namespace vv
