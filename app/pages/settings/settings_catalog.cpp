/*
 * Keeps the settings items in one constant table and derives the page's sections from it for a
 * search query. Filtering walks the groups in their fixed order and scans the whole table for
 * each, so the group order sets the sections and the table order sets the items within them.
 */
#include "app/pages/settings/settings_catalog.h"

#include "app/controllers/search/list_text_filter.h"

namespace vv {
namespace {

constexpr SettingsItem kItems[] = {
    {SettingsGroup::general, "Dark Mode", "Switch to a darker color scheme to reduce eye strain.",
     0xE51C, SettingsControl::darkModeSwitch},
    {SettingsGroup::pdfNavigation, "Default Selected Tab",
     "Which tab the PDF Navigation popover initially opens on.", 0xE8D8,
     SettingsControl::defaultTabDropDown},
    {SettingsGroup::pdfNavigation, "Default Selected Page Distribution",
     "Which page-distribution mode the PDF Navigation popover initially opens with.", 0xE8E9,
     SettingsControl::defaultPageDistributionDropDown},
    {SettingsGroup::pdfNavigation, "Page Number Overlay",
     "Show the current page number on top of the PDF viewer.", 0xF045,
     SettingsControl::pageNumberOverlaySwitch},
    {SettingsGroup::resourcesMenu, "Show Open Logs Folder",
     "Show the Open Logs Folder entry in the side menu of Resources.", 0xEEEF,
     SettingsControl::showOpenLogsFolderSwitch},
    {SettingsGroup::keyboard, "Keyboard Shortcuts",
     "Show and change the keyboard shortcuts of every action.", 0xE312,
     SettingsControl::keyboardShortcutsButton},
};

}  // namespace

std::span<const SettingsItem> settingsItems() {
  return kItems;
}

std::vector<SettingsSection> filterSettingsSections(std::string_view query) {
  std::vector<SettingsSection> sections;
  for (SettingsGroup group : kSettingsGroups) {
    SettingsSection section{group, {}};
    for (const SettingsItem& item : kItems) {
      if (item.group != group) continue;
      // The query "popover" is found in two descriptions, giving one pdfNavigation section with
      // two items.
      if (searchTextMatches(item.label, query) || searchTextMatches(item.description, query)) {
        // Points into the static table, so sections stay valid however long the caller keeps them.
        section.items.push_back(&item);
      }
    }
    if (!section.items.empty()) sections.push_back(std::move(section));
  }
  return sections;
}

int settingsItemCount(const std::vector<SettingsSection>& sections) {
  int count = 0;
  // Unfiltered, the groups hold 1 + 3 + 1 + 1 items, so the count is 6.
  for (const auto& section : sections) count += static_cast<int>(section.items.size());
  return count;
}

}  // namespace vv
