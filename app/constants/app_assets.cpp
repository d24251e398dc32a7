#include "app/constants/app_assets.h"

#include <set>

#include "app/platform/installed_files.h"
#include "app/services/log/app_log_service.h"

namespace vv {

std::optional<std::string> findAssetFile(const std::string& name) {
  std::string relative = name;
  if (relative.rfind("assets/", 0) == 0) relative = relative.substr(7);
  return findInstalledFile("", relative, "VELVARINE_ASSET_DIR");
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
