#pragma once
// The root destinations of the main menu. Index = root destination index: 0-9 have pages, 10 is
// the quit entry (always last, no page).

#include <string>
#include <vector>

#include "app/navigation/icon_glyph.h"
#include "app/shortcuts/app_action.h"

namespace vv {

struct AppDestination {
  std::string title;       // page title in the title bar
  IconGlyph icon;          // outlined
  IconGlyph selectedIcon;  // the same glyph, filled
  std::string label;       // main-menu entry
  bool visible = true;
  bool startsGroup = false;                   // a divider above its entry
  bool underConstruction = false;             // placeholder page; entry disabled, action unhandled
  AppAction::Value action = AppAction::home;  // the action that opens it
};

inline constexpr int kHomeDestinationIndex = 0;
inline constexpr int kResourcesDestinationIndex = 8;
inline constexpr int kSettingsDestinationIndex = 9;
inline constexpr int kQuitDestinationIndex = 10;
// Root destinations with a page: 0 to 9.
inline constexpr int kPageDestinationCount = 10;

// The eleven root destinations, created once.
const std::vector<AppDestination>& appDestinations();

// What kind of page a root destination shows.
enum class DestinationPageKind { home, placeholder, resourcesHub, settings };

// The page kind of root destination `index` (the argument check of the shell's page builder).
// Throws ArgumentError "Unknown destination index: <index>" for anything but 0-9.
DestinationPageKind pageKindForDestination(int index);

}  // namespace vv
