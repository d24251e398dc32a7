#pragma once
// The groups of the settings page, in page order, with their titles (GTK-free).

#include <array>
#include <string>
#include <string_view>

namespace vv {

enum class SettingsGroup { general, pdfNavigation, webResources, resourcesMenu, keyboard };

inline constexpr std::array<SettingsGroup, 5> kSettingsGroups = {
    SettingsGroup::general, SettingsGroup::pdfNavigation, SettingsGroup::webResources,
    SettingsGroup::resourcesMenu, SettingsGroup::keyboard};

constexpr std::string_view settingsGroupTitle(SettingsGroup group) {
  switch (group) {
    case SettingsGroup::general:
      return "General";
    case SettingsGroup::pdfNavigation:
      return "PDF Navigation";
    case SettingsGroup::webResources:
      return "Web Resources";
    case SettingsGroup::resourcesMenu:
      return "Resources Menu";
    case SettingsGroup::keyboard:
      return "Keyboard";
  }
  return "General";
}

// "Reset <title> Settings": the tooltip of a group's reset button.
inline std::string settingsGroupResetTooltip(SettingsGroup group) {
  return "Reset " + std::string(settingsGroupTitle(group)) + " Settings";
}

// "<title> settings were reset to their default values.": the message after a group reset.
inline std::string settingsGroupResetMessage(SettingsGroup group) {
  return std::string(settingsGroupTitle(group)) + " settings were reset to their default values.";
}

}  // namespace vv
