/*
 * Finds the legal texts and the library licences among the installed files and reads them whole.
 * Both loaders do their file work inside the lambda given to runInBackground, and a required file
 * that is absent or cannot be opened makes that lambda throw. The licence loader also parses the
 * JSON index and tidies each text there.
 */
#include "app/widgets/about/about_assets.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/platform/background.h"
#include "app/platform/installed_files.h"

namespace vv {
namespace {

// Nothing means the file could not be opened; an empty file gives an empty string.
std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string readInstalled(const std::string& folder, const std::string& name) {
  const auto path = findInstalledFile(folder, name, "VELVARINE_ASSET_DIR");
  if (!path) throw std::runtime_error(name + " is not installed");
  auto text = readFile(*path);
  if (!text) throw std::runtime_error(*path + " cannot be read");
  return *text;
}

}  // namespace

Future<std::pair<std::string, std::string>> loadLegalTexts(Scheduler& scheduler) {
  return runInBackground(
      [] {
        return std::make_pair(readInstalled("legal", "terms_of_use.md"),
                              readInstalled("", "LICENSE"));
      },
      scheduler);
}

Future<std::vector<LicenseEntry>> loadAppLicenses(Scheduler& scheduler) {
  return runInBackground(
      [] {
        const auto index = findInstalledFile("licenses", "index.json", "VELVARINE_ASSET_DIR");
        if (!index) throw std::runtime_error("the licence index is not installed");
        const auto text = readFile(*index);
        if (!text) throw std::runtime_error(*index + " cannot be read");
        // Licence files are named relative to the index's folder; the slash stays, so a/index.json
        // gives a/.
        const std::string folder = index->substr(0, index->rfind('/') + 1);
        std::vector<LicenseEntry> entries;
        // Malformed JSON, or an item without "file" or "packages", throws and so ends the whole
        // load, not just that entry.
        for (const auto& item : nlohmann::json::parse(*text)) {
          // A file that went missing is left out.
          const auto licence = readFile(folder + item.at("file").get<std::string>());
          if (!licence) continue;
          entries.push_back(tidyLicenseEntry(
              {item.at("packages").get<std::vector<std::string>>(), *licence}));
        }
        return entries;
      },
      scheduler);
}

}  // namespace vv
