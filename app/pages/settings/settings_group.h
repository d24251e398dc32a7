#pragma once
// The groups of the settings page, in page order, with their titles (GTK-free).

#include <array>
#include <string>
#include <string_view>

#include "base/enum_table.h"

namespace vv {

enum class SettingsGroup { general, pdfNavigation, webResources, resourcesMenu, keyboard };

struct SettingsGroupRow {
  SettingsGroup value;
  std::string_view title;
};

inline constexpr std::array<SettingsGroupRow, 5> kSettingsGroupRows = {{
    {SettingsGroup::general, "General"},
    {SettingsGroup::pdfNavigation, "PDF Navigation"},
    {SettingsGroup::webResources, "Web Resources"},
    {SettingsGroup::resourcesMenu, "Resources Menu"},
    {SettingsGroup::keyboard, "Keyboard"},
}};

inline constexpr auto kSettingsGroups = valuesOf(kSettingsGroupRows);

constexpr std::string_view settingsGroupTitle(SettingsGroup group) {
  return rowOf(kSettingsGroupRows, group).title;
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
