#pragma once
// The icon font (Material Symbols Outlined, assets/fonts/MaterialSymbolsOutlined.ttf): found
// beside the program, registered with fontconfig as an application font at start-up, and drawn
// through Pango by MaterialIcon. UI thread only.

#include <optional>
#include <string>

namespace vv {

inline constexpr const char* kIconFontFileName = "MaterialSymbolsOutlined.ttf";

// Adds the font file to the process's fontconfig configuration and tells Pango, so that the
// family can be used at once. Returns the font's family name, or nothing when the file cannot be
// loaded (the failure is logged). Registering the same file again returns its family.
std::optional<std::string> registerIconFont(const std::string& path);

// The installed font file (share/velvarine/fonts); VELVARINE_FONT_DIR overrides the place.
std::optional<std::string> findIconFontFile();

// Finds and registers the font once per process; true when icons can be drawn.
bool ensureIconFontRegistered();

// The family to ask Pango for: the registered one, else the font's usual name.
std::string iconFontFamily();

}  // namespace vv
