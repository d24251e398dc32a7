/*
 * Makes the icon font usable through Pango and remembers under which family name.
 * ensureIconFontRegistered() looks for the file and hands it to registerIconFont(), which reads
 * the family, adds the file to fontconfig and then refreshes Pango. Two function-local statics
 * hold the results: the families by path, and the family iconFontFamily() answers with. Until a
 * registration succeeds, that answer is kDefaultFamily.
 */
#include "app/theme/gtk/icon_font.h"

#include <fontconfig/fontconfig.h>
#include <glib.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <filesystem>
#include <map>
#include <vector>

#include "app/platform/installed_files.h"
#include "app/services/log/app_log_service.h"

namespace vv {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDefaultFamily = "Material Symbols Outlined";

std::map<std::string, std::string>& registeredFamilies() {
  static std::map<std::string, std::string> families;  // path → family
  return families;
}

// Holds the family of the file most recently added to fontconfig; empty until one has been added.
std::optional<std::string>& registeredFamily() {
  static std::optional<std::string> family;
  return family;
}

// Reads face 0 of the file without adding it to any configuration. An unreadable file and a face
// without a family name both give nullopt.
std::optional<std::string> familyOfFile(const std::string& path) {
  int count = 0;
  FcPattern* pattern =
      FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
  if (!pattern) return std::nullopt;
  std::optional<std::string> family;
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, FC_FAMILY, 0, &value) == FcResultMatch) {
    // Copies the text, because value points into the pattern and dies with FcPatternDestroy.
    family = reinterpret_cast<const char*>(value);
  }
  FcPatternDestroy(pattern);
  return family;
}

}  // namespace

std::optional<std::string> registerIconFont(const std::string& path) {
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(path, error);
  // Different spellings of one path, such as "fonts/../fonts/a.ttf" and "fonts/a.ttf", share one
  // map entry this way. If the path cannot be resolved, it is used as given.
  const std::string canonical = error ? path : resolved.string();
  if (auto known = registeredFamilies().find(canonical); known != registeredFamilies().end()) {
    return known->second;
  }
  const std::optional<std::string> family = familyOfFile(canonical);
  if (!family) {
    AppLogService::instance().log("IconFont: cannot read the icon font " + canonical);
    return std::nullopt;
  }
  FcConfig* config = FcConfigGetCurrent();
  if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(canonical.c_str()))) {
    AppLogService::instance().log("IconFont: fontconfig refused the icon font " + canonical);
    return std::nullopt;
  }
  // Pango keeps its own copy of the font list; make it read the configuration again.
  PangoFontMap* fontMap = pango_cairo_font_map_get_default();
  if (PANGO_IS_FC_FONT_MAP(fontMap)) {
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap));
  }
  // Recorded only after fontconfig has accepted the file, so a failed attempt leaves no entry and
  // a later call tries again.
  registeredFamilies()[canonical] = *family;
  registeredFamily() = *family;
  return family;
}

std::optional<std::string> findIconFontFile() {
  return findInstalledFile("fonts", kIconFontFileName, "VELVARINE_FONT_DIR");
}

bool ensureIconFontRegistered() {
  // The static keeps a failure as well as a success: after a first call that found no font, later
  // calls return false without searching again.
  static const bool registered = [] {
    const std::optional<std::string> file = findIconFontFile();
    if (!file) {
      AppLogService::instance().log("IconFont: " + std::string(kIconFontFileName) +
                                    " not found; icons will be missing");
      return false;
    }
    return registerIconFont(*file).has_value();
  }();
  return registered;
}

std::string iconFontFamily() {
  return registeredFamily().value_or(kDefaultFamily);
}

}  // namespace vv
