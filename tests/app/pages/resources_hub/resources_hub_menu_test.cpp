/*
 * Checks the rules behind the resources menu without building any widgets: which entries are
 * shown, where groups begin, and which entry counts as selected. Entry 8 is the special case
 * throughout, being an action without a page that appears only with its setting. The session state
 * follows the same rule and refuses to remember it.
 */
#include "app/pages/resources_hub/resources_hub_menu.h"

#include <gtest/gtest.h>

#include "app/pages/resources_hub/resources_hub_session_state.h"

namespace vv {
namespace {

// The indexes of the shown entries that start a group.
std::vector<int> groupStarts(bool showOpenLogsFolder) {
  std::vector<int> starts;
  // Starts empty so that the first shown entry is compared with nothing, and afterwards holds the
  // last shown entry, not index - 1.
  std::optional<int> previous;
  for (int index : resourcesMenuEntries(showOpenLogsFolder)) {
    if (resourcesMenuStartsGroup(previous, index)) starts.push_back(index);
    previous = index;
  }
  return starts;
}

TEST(ResourcesHubMenuTest, TheLogsFolderEntryIsShownOnlyWithItsSetting) {
  EXPECT_EQ(resourcesMenuEntries(true), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(resourcesMenuEntries(false), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 9}));
}

TEST(ResourcesHubMenuTest, GroupsFollowTheBoundariesOfTheShownEntries) {
  EXPECT_EQ(groupStarts(true), (std::vector<int>{2, 5, 6, 8}));
  // Without entry 8, "Support" starts the last group.
  EXPECT_EQ(groupStarts(false), (std::vector<int>{2, 5, 6, 9}));
  // The first entry never starts a group, whatever its index.
  EXPECT_FALSE(resourcesMenuStartsGroup(std::nullopt, 2));
}

TEST(ResourcesHubMenuTest, TheLogsFolderActionCountsAsTheFirstEntry) {
  EXPECT_EQ(effectiveResourcesSelection(8), 0);
  EXPECT_EQ(effectiveResourcesSelection(6), 6);
}

TEST(ResourcesHubSessionStateTest, StartsOnAPageEntryExpandedAndNeverRemembersTheAction) {
  ResourcesHubSessionState session;
  EXPECT_NE(session.lastSelectedSubDestinationIndex(), 8);
  EXPECT_EQ(session.lastSelectedSubDestinationIndex(), 6);
  EXPECT_TRUE(session.isSecondaryMenuExpanded());
  // Only 9 is stored. The action 8 and the out-of-range 10 are ignored and leave the earlier value
  // in place.
  session.setLastSelectedSubDestinationIndex(9);
  session.setLastSelectedSubDestinationIndex(8);
  session.setLastSelectedSubDestinationIndex(10);
  EXPECT_EQ(session.lastSelectedSubDestinationIndex(), 9);
}

}  // namespace
}  // namespace vv
