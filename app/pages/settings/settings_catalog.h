#pragma once
// The items of the settings page, in page order, and the filtering of the page's search
// (GTK-free). The web resources group has no item on this platform: it never shows, but it still
// takes part in the resets.

#include <span>
#include <string_view>
#include <vector>

#include "app/controllers/settings/theme_mode.h"
#include "app/pages/settings/settings_group.h"
#include "app/theme/brightness.h"

namespace vv {

enum class SettingsControl {
  darkModeSwitch,
  defaultTabDropDown,
  defaultPageDistributionDropDown,
  pageNumberOverlaySwitch,
  showOpenLogsFolderSwitch,
  keyboardShortcutsButton,
};

struct SettingsItem {
  SettingsGroup group;
  std::string_view label;
  std::string_view description;
  char32_t icon;
  SettingsControl control;
};

std::span<const SettingsItem> settingsItems();

struct SettingsSection {
  SettingsGroup group;
  std::vector<const SettingsItem*> items;
};

// The sections, in group order, that keep at least one item matching `query` in its label or
// description (accent- and case-insensitive; a blank query matches everything).
std::vector<SettingsSection> filterSettingsSections(std::string_view query);

// The number of items over all sections.
int settingsItemCount(const std::vector<SettingsSection>& sections);

// The Dark Mode switch: on for dark, and for following a platform that is dark.
constexpr bool darkModeSwitchOn(ThemeMode mode, Brightness platform) {
  return mode == ThemeMode::dark || (mode == ThemeMode::system && platform == Brightness::dark);
}

}  // namespace vv
