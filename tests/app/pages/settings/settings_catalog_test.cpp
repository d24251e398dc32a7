// The settings page's items and its search filter.

#include "app/pages/settings/settings_catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vv {
namespace {

// Flattens the sections in their order and the items in theirs, so comparing one vector checks
// both the matches and their order.
std::vector<std::string> labelsFor(std::string_view query) {
  std::vector<std::string> labels;
  for (const auto& section : filterSettingsSections(query)) {
    for (const SettingsItem* item : section.items) labels.emplace_back(item->label);
  }
  return labels;
}

TEST(SettingsCatalogTest, ABlankQueryShowsEverySectionWithItems) {
  // Two spaces and not an empty string: a query of nothing but whitespace filters nothing out.
  const auto sections = filterSettingsSections("  ");
  // The assertion guards the indexes 0 to 3 used below.
  ASSERT_EQ(sections.size(), 4u);  // Web Resources has no item here
  EXPECT_EQ(sections[0].group, SettingsGroup::general);
  EXPECT_EQ(sections[1].group, SettingsGroup::pdfNavigation);
  EXPECT_EQ(sections[2].group, SettingsGroup::resourcesMenu);
  EXPECT_EQ(sections[3].group, SettingsGroup::keyboard);
  EXPECT_EQ(settingsItemCount(sections), 6);
}

TEST(SettingsCatalogTest, QueriesMatchLabelsAndDescriptions) {
  struct Case {
    const char* query;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"eye strain", {"Dark Mode"}},        // in the description
      {"EYE STRAIN", {"Dark Mode"}},        // any case
      {"dárk", {"Dark Mode"}},              // accents fold
      {"popover",
       {"Default Selected Tab", "Default Selected Page Distribution"}},
      {"logs", {"Show Open Logs Folder"}},
      {"shortcuts", {"Keyboard Shortcuts"}},
      {"xylophone", {}},
  };
  // The query is printed on failure, since the line number is the same for every case.
  for (const auto& c : cases) {
    EXPECT_EQ(labelsFor(c.query), c.labels) << c.query;
  }
}

TEST(SettingsCatalogTest, ANonMatchingQueryLeavesNoSection) {
  const auto sections = filterSettingsSections("xylophone");
  // A section without a matching item is dropped altogether, not returned with an empty list.
  EXPECT_TRUE(sections.empty());
  EXPECT_EQ(settingsItemCount(sections), 0);
}

// An explicit mode decides alone, so dark stays on over a light platform and light stays off over
// a dark one. Only in system mode does the platform's brightness decide.
TEST(SettingsCatalogTest, DarkModeSwitchFollowsAPlatformThatIsDarkOnlyInSystemMode) {
  EXPECT_TRUE(darkModeSwitchOn(ThemeMode::dark, Brightness::light));
  EXPECT_FALSE(darkModeSwitchOn(ThemeMode::light, Brightness::dark));
  EXPECT_TRUE(darkModeSwitchOn(ThemeMode::system, Brightness::dark));
  EXPECT_FALSE(darkModeSwitchOn(ThemeMode::system, Brightness::light));
}

}  // namespace
}  // namespace vv
