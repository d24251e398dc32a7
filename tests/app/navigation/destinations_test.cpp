/*
 * Pins down the navigation tables and the functions that translate between their numberings. Root
 * destinations run from 0 to 10, entries of the Resources menu from 0 to 9, and navigation
 * locations use the root indexes up to 9 plus 100 to 108 for Resources content. The tables are
 * compared field by field, and the translations are checked against listed pairs, in both
 * directions where both exist. For an index without a counterpart some functions answer nullopt or
 * root 0, while others throw an ArgumentError that names the index.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/navigation/app_destination.h"
#include "app/navigation/argument_error.h"
#include "app/navigation/navigation_locations.h"
#include "app/navigation/resources_sub_destination.h"

namespace vv {
namespace {

TEST(AppDestinations, RootListHasElevenEntriesWithQuitLastAndHidden) {
  const auto& list = appDestinations();
  // An ASSERT, because the fixed indexes used below would run past a shorter list.
  ASSERT_EQ(list.size(), 11u);
  EXPECT_EQ(list[kQuitDestinationIndex].label, "Quit Application");
  EXPECT_FALSE(list[kQuitDestinationIndex].visible);
  EXPECT_EQ(list[0].title, "Velvarine");
  EXPECT_EQ(list[0].label, "Home");
  for (size_t i = 0; i < list.size(); ++i) {
    // A selected entry shows the same glyph, only filled, so the two icons may differ in nothing
    // but that flag here.
    EXPECT_EQ(list[i].selectedIcon.codePoint, list[i].icon.codePoint) << i;
    EXPECT_TRUE(list[i].selectedIcon.filled) << i;
    EXPECT_FALSE(list[i].icon.filled) << i;
    // The same range, 1 to 7, gets the placeholder page in the next test; the two have to change
    // together.
    EXPECT_EQ(list[i].underConstruction, i >= 1 && i <= 7) << i;
    // Groups start at 1, 8 and 10, which splits the list into 0, 1 to 7, 8 to 9, and 10.
    EXPECT_EQ(list[i].startsGroup, i == 1 || i == 8 || i == 10) << i;
  }
  EXPECT_EQ(list[kQuitDestinationIndex].action, AppAction::quit);
  EXPECT_EQ(list[5].action, AppAction::threePIcsAndScales);
  EXPECT_TRUE(list[5].icon.mirrored);
  EXPECT_TRUE(list[10].icon.mirrored);
}

TEST(AppDestinations, PageKindOfEachIndex) {
  EXPECT_EQ(pageKindForDestination(0), DestinationPageKind::home);
  for (int i = 1; i <= 7; ++i)
    EXPECT_EQ(pageKindForDestination(i), DestinationPageKind::placeholder);
  EXPECT_EQ(pageKindForDestination(8), DestinationPageKind::resourcesHub);
  EXPECT_EQ(pageKindForDestination(9), DestinationPageKind::settings);
}

TEST(AppDestinations, UnknownPageIndexFailsNamingIt) {
  // Index 10 lies inside the root list of eleven entries but has no page, so it fails just like -1
  // and 11.
  for (int index : {-1, 10, 11}) {
    try {
      pageKindForDestination(index);
      // ADD_FAILURE lets the loop go on to the remaining indexes, where FAIL would leave the test.
      ADD_FAILURE() << index;
    } catch (const ArgumentError& e) {
      EXPECT_EQ(e.message(), "Unknown destination index: " + std::to_string(index));
    }
  }
}

TEST(ResourcesSubDestinations, TenEntriesInMenuOrder) {
  const auto& list = resourcesSubDestinations();
  ASSERT_EQ(list.size(), 10u);
  const char* labels[] = {"The Quillon",          "Quillon's Classroom",
                          "The Brenmoor",         "Dravelin Course",
                          "Pennochar Concepts",   "AI Assistant",
                          "The Orvalis Handbook", "User's Manual",
                          "Open Logs Folder",     "Support"};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(list[i].index, i);
    EXPECT_EQ(list[i].label, labels[i]);
    EXPECT_EQ(list[i].title, list[i].label);
  }
  // The first six entries open in a web view. Each stored web index is held against the
  // translation function, so the table and the function cannot drift apart unnoticed.
  for (int i = 0; i < 6; ++i) {
    const auto* web = std::get_if<ResourcesWebViewContent>(&list[i].content);
    ASSERT_NE(web, nullptr) << i;
    EXPECT_EQ(web->webDestinationIndex, webViewDestinationIndexForResourcesSubDestination(i));
  }
  // std::get throws if the entry holds another kind of content, so this line checks the kind along
  // with the document type.
  EXPECT_EQ(std::get<ResourcesPdfContent>(list[6].content).documentType, PdfDocumentType::handbook);
  EXPECT_EQ(std::get<ResourcesPdfContent>(list[7].content).documentType,
            PdfDocumentType::userManual);
  EXPECT_TRUE(std::holds_alternative<ResourcesActionContent>(list[8].content));
  EXPECT_TRUE(std::holds_alternative<ResourcesSupportContent>(list[9].content));
  EXPECT_EQ(list[0].action, AppAction::quillon);
  EXPECT_EQ(list[7].action, AppAction::userManual);
  EXPECT_EQ(list[8].action, AppAction::openLogsFolder);
}

TEST(ResourcesSubDestinations, WebContentKeepsFixedPathsAndTexts) {
  const auto& list = resourcesSubDestinations();
  const auto& quillon = std::get<ResourcesWebViewContent>(list[0].content);
  // Only the end of the address is checked, which leaves the host in front of it free to change.
  EXPECT_TRUE(quillon.url.ends_with("/quillon"));
  EXPECT_EQ(quillon.unavailableTitle, "The Quillon is unavailable");
  EXPECT_EQ(quillon.unavailableMessage, "Velvarine couldn't load The Quillon right now.");
  EXPECT_TRUE(std::get<ResourcesWebViewContent>(list[3].content)
                  .url.ends_with("/interval/dravelin_course_index.html"));
  EXPECT_TRUE(std::get<ResourcesWebViewContent>(list[5].content).url.ends_with("/help"));
  EXPECT_EQ(std::get<ImageIcon>(list[0].icon).assetPath, "assets/images/quillon.png");
}

// Locations 0 to 9 are their own root, 100 to 108 belong to Resources at 8, and the values around
// those ranges fall back to root 0. That includes 10, although the root list has an entry there.
TEST(NavigationLocations, RootDestinationOfLocation) {
  struct Case {
    int location, root;
  } cases[] = {{-1, 0},  {0, 0},   {5, 5},   {9, 9},   {10, 0}, {99, 0},
               {100, 8}, {105, 8}, {106, 8}, {108, 8}, {109, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(rootDestinationIndexForNavigationLocation(c.location), c.root) << c.location;
  }
}

TEST(NavigationLocations, EntryAndLocationTranslateBothWays) {
  // Locations do not follow menu order: entry 0 sits at 103 while 100 belongs to entry 1, so no
  // fixed offset converts one into the other. Entry 8 is missing because it has no location.
  const std::pair<int, int> table[] = {{0, 103}, {1, 100}, {2, 104}, {3, 101}, {4, 105},
                                       {5, 102}, {6, 106}, {7, 108}, {9, 107}};
  std::set<int> locations;
  for (auto [entry, location] : table) {
    EXPECT_EQ(navigationLocationForResourcesSubDestination(entry), location) << entry;
    EXPECT_EQ(resourcesSubDestinationForNavigationLocation(location), entry) << location;
    locations.insert(location);
  }
  // The set drops duplicates, so equal sizes prove that no two entries share a location; the nine
  // of them fill 100 to 108.
  EXPECT_EQ(locations.size(), std::size(table));
  // 99 and 109 lie just outside the Resources range, and 0 and 8 are root locations; none of them
  // names an entry.
  for (int location : {0, 8, 99, 109}) {
    EXPECT_EQ(resourcesSubDestinationForNavigationLocation(location), std::nullopt) << location;
  }
}

TEST(NavigationLocations, EntriesWithoutWebViewFailNamingTheIndex) {
  // 6 to 9 are real entries with other kinds of content, while -1 and 10 lie outside the list;
  // both groups give the same message.
  for (int entry : {6, 7, 8, 9, -1, 10}) {
    try {
      webViewDestinationIndexForResourcesSubDestination(entry);
      ADD_FAILURE() << entry;
    } catch (const ArgumentError& e) {
      EXPECT_EQ(e.message(), "Resources sub-destination " + std::to_string(entry) +
                                 " is not backed by a webview.");
    }
  }
  // Entry 8 holds an action and not a page, so there is no location to go to.
  EXPECT_THROW(navigationLocationForResourcesSubDestination(8), ArgumentError);
}

TEST(NavigationLocations, WebViewBackedEntries) {
  for (int entry = -1; entry <= 11; ++entry) {
    // Only 6 to 9 answer false. Indexes outside the list, such as -1 and 10, answer true, so a
    // true result does not prove that an entry exists.
    EXPECT_EQ(isWebViewBackedResourcesSubDestination(entry), entry < 6 || entry > 9) << entry;
  }
}

}  // namespace
}  // namespace vv
