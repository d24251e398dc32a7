/*
 * Pins the whole action catalogue against a table written out by hand, so that a changed id,
 * label, shortcut or flag shows up as a failing row. The table is walked by index next to the
 * declared actions, and shortcut lists are flattened to text so that a row stays readable. Further
 * tests cover what the table cannot express: unique ids, the modifier flags behind a label, and
 * which sections compete for the same keys.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/shortcuts/app_action.h"

namespace vv {
namespace {

// The catalogue as the product defines it, one row per action in declaration order. Defaults and
// built-in shortcuts are Linux labels joined by ", "; "V" marks a viewer shortcut. Flags: R
// repeatable, F not customizable.
struct CatalogueRow {
  // Compared by position as well as by value, so a row has to stand at the index of its action.
  AppAction action;
  const char* id;
  const char* label;
  AppActionSection section;
  // Matched against the factory shortcuts; empty means that the action starts without one.
  const char* defaults;
  // Matched against the locked shortcuts. The same keys can be locked in one section and a default
  // in another: Ctrl+= is built in for the PDF zoom and a factory default for the web zoom.
  const char* builtIn;
  // The letters are looked up one by one, so their order does not matter and an empty string means
  // customizable and not repeatable.
  const char* flags;
};

using A = AppAction;
using S = AppActionSection;

// A new action needs its row at the same place as its declaration; otherwise every row after it
// fails. Equal shortcuts in different rows are intended where the sections do not overlap: Ctrl+F
// opens the search field in the PDF, web, settings and about sections, and Alt+N and Alt+L serve
// both viewers.
const CatalogueRow kCatalogue[] = {
    {A::quit, "general.quit", "Quit Application", S::general, "", "Ctrl+Q", ""},
    {A::toggleDarkMode, "general.toggleDarkMode", "Toggle Dark Mode", S::general, "Ctrl+T", "", ""},
    {A::settings, "general.settings", "Settings", S::general, "Ctrl+,", "", ""},
    {A::back, "general.back", "Back", S::general, "Ctrl+←", "", ""},
    {A::forward, "general.forward", "Forward", S::general, "Ctrl+→", "", ""},
    {A::home, "general.home", "Home", S::general, "Alt+H", "", ""},
    {A::scales, "general.scales", "Scales", S::general, "Alt+1", "", ""},
    {A::rootCycles, "general.rootCycles", "Root Cycles", S::general, "Alt+2", "", ""},
    {A::series, "general.series", "Series", S::general, "Alt+3", "", ""},
    {A::equivalentIcs, "general.equivalentIcs", "Equivalent ICs", S::general, "Alt+4", "", ""},
    {A::threePIcsAndScales, "general.threePIcsAndScales", "3p ICs & Scales", S::general, "Alt+5",
     "", ""},
    {A::threePIcsMatrices, "general.threePIcsMatrices", "3p ICs Matrices", S::general, "Alt+6", "",
     ""},
    {A::sketch, "general.sketch", "Sketch", S::general, "Alt+0", "", ""},
    {A::about, "general.about", "About Velvarine", S::general, "Alt+I", "", ""},
    {A::resources, "general.resources", "Resources", S::general, "Alt+R", "", ""},
    {A::brenmoor, "general.resources.brenmoor", "Resources ➜ The Brenmoor", S::general,
     "Alt+Shift+A", "", ""},
    {A::quillon, "general.resources.quillon", "Resources ➜ The Quillon", S::general, "Alt+Shift+C",
     "", ""},
    {A::openLogsFolder, "general.resources.openLogsFolder", "Resources ➜ Open Logs Folder",
     S::general, "Alt+Shift+G", "", ""},
    {A::handbook, "general.resources.handbook", "Resources ➜ The Orvalis Handbook", S::general,
     "Alt+Shift+H", "", ""},
    {A::aiAssistant, "general.resources.aiAssistant", "Resources ➜ AI Assistant", S::general,
     "Alt+Shift+I", "", ""},
    {A::quillonClassroom, "general.resources.quillonClassroom", "Resources ➜ Quillon's Classroom",
     S::general, "Alt+Shift+L", "", ""},
    {A::dravelinCourse, "general.resources.dravelinCourse", "Resources ➜ Dravelin Course",
     S::general, "Alt+Shift+M", "", ""},
    {A::pennocharConcepts, "general.resources.pennocharConcepts", "Resources ➜ Pennochar Concepts",
     S::general, "Alt+Shift+O", "", ""},
    {A::support, "general.resources.support", "Resources ➜ Support", S::general, "Alt+Shift+S", "",
     ""},
    {A::userManual, "general.resources.userManual", "Resources ➜ User's Manual", S::general,
     "Alt+Shift+U", "", ""},
    {A::collapseMenu, "resources.collapseMenu", "Collapse Menu", S::resources, "Alt+Shift+←", "",
     ""},
    {A::expandMenu, "resources.expandMenu", "Expand Menu", S::resources, "Alt+Shift+→", "", ""},
    {A::pdfSearchField, "pdfViewer.searchField", "PDF Navigation ➜ Search ➜ Search text field",
     S::pdfViewer, "Ctrl+F", "", ""},
    {A::verticalSinglePage, "pdfViewer.verticalSinglePage", "Vertical Single Page Distribution",
     S::pdfViewer, "Ctrl+1", "", ""},
    {A::verticalDoublePage, "pdfViewer.verticalDoublePage", "Vertical Double Page Distribution",
     S::pdfViewer, "Ctrl+2", "", ""},
    {A::horizontalSinglePage, "pdfViewer.horizontalSinglePage",
     "Horizontal Single Page Distribution", S::pdfViewer, "Ctrl+3", "", ""},
    {A::previousPage, "pdfViewer.previousPage", "Previous Page", S::pdfViewer, "Ctrl+↑",
     "Page Up V, Shift+Space V", "R"},
    {A::nextPage, "pdfViewer.nextPage", "Next Page", S::pdfViewer, "Ctrl+↓", "Page Down V, Space V",
     "R"},
    {A::firstPage, "pdfViewer.firstPage", "First Page", S::pdfViewer, "Ctrl+Shift+↑", "Home V", ""},
    {A::lastPage, "pdfViewer.lastPage", "Last Page", S::pdfViewer, "Ctrl+Shift+↓", "End V", ""},
    {A::zoomIn, "pdfViewer.zoomIn", "Zoom In", S::pdfViewer, "", "Ctrl+=", "R"},
    {A::zoomOut, "pdfViewer.zoomOut", "Zoom Out", S::pdfViewer, "", "Ctrl+-", "R"},
    {A::scroll, "pdfViewer.scroll", "Scroll", S::pdfViewer, "", "↑ V, ↓ V, ← V, → V", "F"},
    {A::selectAllText, "pdfViewer.selectAllText", "Select All Text", S::pdfViewer, "", "Ctrl+A V",
     "F"},
    {A::copyText, "pdfViewer.copyText", "Copy Selected Text", S::pdfViewer, "", "Ctrl+C V", "F"},
    {A::pdfNavigation, "pdfViewer.pdfNavigation", "PDF Navigation", S::pdfViewer, "Alt+N", "", ""},
    {A::pdfMagnifyingGlass, "pdfViewer.magnifyingGlass", "Magnifying Glass", S::pdfViewer, "Alt+L",
     "", ""},
    {A::pdfSearchTab, "pdfViewer.searchTab", "PDF Navigation ➜ Search", S::pdfViewer, "", "", ""},
    {A::pdfTableOfContentTab, "pdfViewer.tableOfContentTab", "PDF Navigation ➜ Table of Content",
     S::pdfViewer, "", "", ""},
    {A::pdfThumbnailsTab, "pdfViewer.thumbnailsTab", "PDF Navigation ➜ Thumbnails", S::pdfViewer,
     "", "", ""},
    {A::webViewNavigation, "webViewer.webViewNavigation", "Web View Navigation", S::webViewer,
     "Alt+N", "", ""},
    {A::webMagnifyingGlass, "webViewer.magnifyingGlass", "Magnifying Glass", S::webViewer, "Alt+L",
     "", ""},
    {A::webSearchField, "webViewer.searchField", "Web View Navigation ➜ Search ➜ Search text field",
     S::webViewer, "Ctrl+F", "", ""},
    {A::webPreviousPage, "webViewer.previousPage", "Previous Page", S::webViewer, "Ctrl+↑",
     "Page Up V, Shift+Space V", "R"},
    {A::webNextPage, "webViewer.nextPage", "Next Page", S::webViewer, "Ctrl+↓",
     "Page Down V, Space V", "R"},
    {A::webFirstPage, "webViewer.firstPage", "First Page", S::webViewer, "Ctrl+Shift+↑", "Home V",
     ""},
    {A::webLastPage, "webViewer.lastPage", "Last Page", S::webViewer, "Ctrl+Shift+↓", "End V", ""},
    {A::webZoomIn, "webViewer.zoomIn", "Zoom In", S::webViewer, "Ctrl+=", "", "R"},
    {A::webZoomOut, "webViewer.zoomOut", "Zoom Out", S::webViewer, "Ctrl+-", "", "R"},
    {A::webScroll, "webViewer.scroll", "Scroll", S::webViewer, "", "↑ V, ↓ V, ← V, → V", "F"},
    {A::webSelectAllText, "webViewer.selectAllText", "Select All Text", S::webViewer, "",
     "Ctrl+A V", "F"},
    {A::webCopyText, "webViewer.copyText", "Copy Selected Text", S::webViewer, "", "Ctrl+C V", "F"},
    {A::settingsSearchField, "settings.searchField", "Search text field", S::settings, "Ctrl+F", "",
     ""},
    {A::resetAllSettings, "settings.resetAll", "Reset All Settings", S::settings, "", "", ""},
    {A::aboutLibrariesSearchField, "about.librariesSearchField", "Libraries ➜ Search text field",
     S::about, "Ctrl+F", "", ""},
};

// Turns a list into the table's notation, keeping its order. With Page Up and Shift+Space in both
// lists the result is "Page Up V, Shift+Space V"; an empty list gives an empty string. The second
// list only decides on the mark, so a viewer shortcut missing from the first list would not appear
// at all.
std::string joinLabels(const std::vector<AppShortcut>& shortcuts,
                       const std::vector<AppShortcut>& viewer = {}) {
  std::string text;
  for (const auto& s : shortcuts) {
    // The separator goes before each label but the first, so there is none to remove at the end.
    if (!text.empty()) text += ", ";
    text += s.label();
    // Compares whole shortcuts, not labels, so two shortcuts that merely read alike are not
    // confused.
    if (std::find(viewer.begin(), viewer.end(), s) != viewer.end()) text += " V";
  }
  return text;
}

TEST(AppActionCatalogue, MatchesTheTableRowByRow) {
  // Fatal, because the loop below indexes both the table and the values up to this count and would
  // read past the end of a shorter one.
  ASSERT_EQ(std::size(kCatalogue), AppAction::count);
  ASSERT_EQ(AppAction::values().size(), AppAction::count);
  for (size_t i = 0; i < AppAction::count; ++i) {
    const CatalogueRow& row = kCatalogue[i];
    const AppAction action = AppAction::values()[i];
    // Adds the row's id to each failure inside the loop, which otherwise would only show the
    // differing values.
    SCOPED_TRACE(row.id);
    EXPECT_EQ(action, row.action);
    // Ties the index to the declaration order, which lets code use it as a position in the list of
    // values.
    EXPECT_EQ(action.index(), i);
    EXPECT_EQ(action.id(), row.id);
    EXPECT_EQ(action.label(), row.label);
    EXPECT_EQ(action.section(), row.section);
    // No viewer list is passed, so factory shortcuts never get the mark.
    EXPECT_EQ(joinLabels(action.factoryShortcuts()), row.defaults);
    EXPECT_EQ(joinLabels(action.lockedShortcuts(), action.viewerShortcuts()), row.builtIn);
    const std::string flags = row.flags;
    EXPECT_EQ(action.repeatable(), flags.find('R') != std::string::npos);
    // The flag is inverted: "F" in the row means that the action cannot be customized.
    EXPECT_EQ(action.customizable(), flags.find('F') == std::string::npos);
    // The way back from an id has to give the same action, since the id is the text form of an
    // action.
    EXPECT_EQ(AppAction::fromId(row.id), action);
  }
}

TEST(AppActionCatalogue, ViewerShortcutsAreBuiltInAndIdsAreUnique) {
  std::set<std::string> ids;
  for (AppAction action : AppAction::values()) {
    // The insertion reports false for an id already in the set, so the message names the second
    // action that uses it.
    EXPECT_TRUE(ids.insert(action.id()).second) << action.id();
    for (const auto& v : action.viewerShortcuts()) {
      // A viewer shortcut has to be one of the locked ones. The table test could not notice one
      // that is not, because joining the labels walks only the locked list.
      const auto& locked = action.lockedShortcuts();
      EXPECT_NE(std::find(locked.begin(), locked.end(), v), locked.end()) << action.id();
    }
  }
  // An unknown id gives no value rather than some default action, even when its prefix is a real
  // one.
  EXPECT_EQ(AppAction::fromId("general.unknown"), std::nullopt);
}

// Labels cannot show this difference, because both flags read "Alt" on Linux. Home with Alt+H uses
// the secondary modifier while Collapse Menu with Alt+Shift+← uses the real alt flag, so the
// specifications are checked directly.
TEST(AppActionCatalogue, PrimaryAndSecondaryResolveToCtrlAndAltOnLinux) {
  // Alt of the resource rows is the secondary modifier, Alt of the menu rows the alt flag.
  const FactoryShortcut home = AppAction(AppAction::home).shortcutSpecs().front();
  EXPECT_TRUE(home.secondary);
  EXPECT_FALSE(home.alt);
  const FactoryShortcut collapse = AppAction(AppAction::collapseMenu).shortcutSpecs().front();
  EXPECT_TRUE(collapse.alt);
  EXPECT_FALSE(collapse.secondary);
  // Quit has no factory shortcut in the table, only the built-in Ctrl+Q, so the specifications
  // include built-in shortcuts as well.
  EXPECT_TRUE(AppAction(AppAction::quit).shortcutSpecs().front().primary);
}

struct SectionRow {
  AppActionSection section;
  const char* title;
  // Not unique: the two viewers and the settings share rank 2.
  int rank;
};

// The rows follow the declaration order of the sections, and the rank never falls from one row to
// the next: 0, 1, 2, 2, 2, 3.
TEST(AppActionSection, TitlesRanksAndOrder) {
  const SectionRow rows[] = {{S::general, "General", 0},      {S::resources, "Resources", 1},
                             {S::pdfViewer, "PDF Viewer", 2}, {S::webViewer, "Web Viewer", 2},
                             {S::settings, "Settings", 2},    {S::about, "About Velvarine", 3}};
  // Fatal for the same reason as in the catalogue test: both lists are read by the same index.
  ASSERT_EQ(std::size(rows), AppActionSection::values().size());
  for (size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(AppActionSection::values()[i], rows[i].section);
    EXPECT_EQ(rows[i].section.title(), rows[i].title);
    EXPECT_EQ(rows[i].section.dispatchRank(), rows[i].rank);
  }
}

TEST(AppActionSection, OverlapsIsSymmetricAndFollowsTheKeySpaceRules) {
  // Pairs (in both orders) that share key space, besides a section with itself and `general`.
  const std::set<std::pair<int, int>> sharing = {{S::resources, S::pdfViewer},
                                                 {S::resources, S::webViewer}};
  for (AppActionSection a : AppActionSection::values()) {
    for (AppActionSection b : AppActionSection::values()) {
      // A section overlaps itself, and general overlaps everything. Otherwise the pair must be
      // listed: for the PDF viewer and resources the first lookup misses, the swapped one finds it
      // and true is expected. Settings and about are found neither way, so false is expected.
      const bool expected = a == b || a == S::general || b == S::general || sharing.count({a, b}) ||
                            sharing.count({b, a});
      EXPECT_EQ(a.overlaps(b), expected) << a.title() << " / " << b.title();
    }
  }
  // These four repeat results of the loop with fixed answers, so a mistake in the rule computed
  // above cannot hide them. The two viewers being apart is what lets them use the same shortcuts.
  EXPECT_FALSE(AppActionSection(S::pdfViewer).overlaps(S::webViewer));
  EXPECT_TRUE(AppActionSection(S::settings).overlaps(S::general));
  EXPECT_TRUE(AppActionSection(S::resources).overlaps(S::webViewer));
  EXPECT_FALSE(AppActionSection(S::settings).overlaps(S::about));
}

}  // namespace
}  // namespace vv
