/*
 * Builds one table of actions on first use and answers the lookups on an AppAction from it. Small
 * constexpr helpers compose the shortcut specifications, the rows combine them with an id, a label
 * and a section, and `buildCatalogue` resolves each specification and sorts it into lists. An
 * action's numeric value is its row index, so the rows, the `Value` enumerators and `count` must
 * stay in step. The table is not changed after it is built, which lets the accessors hand out
 * references into it.
 */
#include "app/shortcuts/app_action.h"

#include <utility>

namespace vv {
namespace {

namespace k = LogicalKeys;
using S = AppActionSection;

// Takes ASCII characters only: where char is signed, a negative one would widen to a huge
// char32_t. Letters are passed in lower case, with Shift expressed as a flag instead.
constexpr LogicalKey ch(char c) {
  return k::character(static_cast<char32_t>(c));
}

// The base of the helpers below. The four flags are positional and of one type, so two swapped
// arguments still compile and yield a different combination.
constexpr FactoryShortcut spec(LogicalKey key, bool primary, bool secondary, bool alt, bool shift) {
  // Designated initializers must follow the member order of FactoryShortcut, or this does not
  // compile.
  return FactoryShortcut{.locked = false,
                         .key = key,
                         .primary = primary,
                         .secondary = secondary,
                         .alt = alt,
                         .shift = shift,
                         .viewer = false};
}
constexpr FactoryShortcut plain(LogicalKey key) {
  return spec(key, false, false, false, false);
}
constexpr FactoryShortcut shift(LogicalKey key) {
  return spec(key, false, false, false, true);
}
constexpr FactoryShortcut primary(LogicalKey key) {
  return spec(key, true, false, false, false);
}
constexpr FactoryShortcut primaryShift(LogicalKey key) {
  return spec(key, true, false, false, true);
}
constexpr FactoryShortcut secondary(LogicalKey key) {
  return spec(key, false, true, false, false);
}
constexpr FactoryShortcut secondaryShift(LogicalKey key) {
  return spec(key, false, true, false, true);
}
// Sets alt directly and leaves both `primary` and `secondary` unset, unlike the helpers above that
// take one of those two roles.
constexpr FactoryShortcut altShift(LogicalKey key) {
  return spec(key, false, false, true, true);
}

// Works on a copy, so it can wrap any helper's result: `locked(primary(ch('q')))` keeps key and
// flags and only adds the mark that steers the shortcut away from the changeable defaults.
constexpr FactoryShortcut locked(FactoryShortcut s) {
  s.locked = true;
  return s;
}
// Every viewer shortcut of the catalogue is also built in.
constexpr FactoryShortcut viewer(FactoryShortcut s) {
  // Setting both flags puts the shortcut in two lists of `ActionData`, `locked` and `viewer`, and
  // keeps it out of `factory`.
  s.locked = true;
  s.viewer = true;
  return s;
}

// An aggregate filled by position. A row that stops after its specifications gets the two defaults
// below: not repeatable, but customizable.
struct CatalogueRow {
  std::string id;
  std::string label;
  AppActionSection section;
  std::vector<FactoryShortcut> specs;
  bool repeatable = false;
  bool customizable = true;
};

// A row with its specifications resolved once.
struct ActionData {
  CatalogueRow row;
  // Holds just the specifications that are not locked, so it is empty for an action whose
  // shortcuts are all built in, such as quit.
  std::vector<AppShortcut> factory;
  std::vector<AppShortcut> locked;
  // A subset of `locked`, not a third separate group.
  std::vector<AppShortcut> viewer;
};

// These two names stand in for bare booleans at the end of a row. Because the fields are
// positional, a row that needs `kFixed` must first spell out `false` for repeatable.
constexpr bool kRepeats = true;  // repeatable
constexpr bool kFixed = false;   // customizable: no

// Writes the rows down first and then derives the resolved lists from them, so a row states each
// shortcut once. A new action needs its row at the same position as its enumerator and a higher
// `count`; a row out of place would give that action, and those shifted by it, another action's id
// and shortcuts.
std::vector<ActionData> buildCatalogue() {
  // The page and scroll lists are shared by the PDF and the web rows, so an edit here changes both
  // viewers. Each holds its changeable combination first and the viewer's own keys after it.
  const std::vector<FactoryShortcut> previousPageSpecs{
      primary(k::arrowUp), viewer(plain(k::pageUp)), viewer(shift(k::space))};
  const std::vector<FactoryShortcut> nextPageSpecs{
      primary(k::arrowDown), viewer(plain(k::pageDown)), viewer(plain(k::space))};
  const std::vector<FactoryShortcut> firstPageSpecs{primaryShift(k::arrowUp),
                                                    viewer(plain(k::home))};
  const std::vector<FactoryShortcut> lastPageSpecs{primaryShift(k::arrowDown),
                                                   viewer(plain(k::end))};
  // Holds viewer shortcuts only, so the scroll actions end up with no changeable default, which
  // fits their `kFixed` rows.
  const std::vector<FactoryShortcut> scrollSpecs{
      viewer(plain(k::arrowUp)), viewer(plain(k::arrowDown)), viewer(plain(k::arrowLeft)),
      viewer(plain(k::arrowRight))};

  // Rows in declaration order of AppAction.
  const std::vector<CatalogueRow> rows{
      {"general.quit", "Quit Application", S::general, {locked(primary(ch('q')))}},
      {"general.toggleDarkMode", "Toggle Dark Mode", S::general, {primary(ch('t'))}},
      {"general.settings", "Settings", S::general, {primary(ch(','))}},
      {"general.back", "Back", S::general, {primary(k::arrowLeft)}},
      {"general.forward", "Forward", S::general, {primary(k::arrowRight)}},
      {"general.home", "Home", S::general, {secondary(ch('h'))}},
      {"general.scales", "Scales", S::general, {secondary(ch('1'))}},
      {"general.rootCycles", "Root Cycles", S::general, {secondary(ch('2'))}},
      {"general.series", "Series", S::general, {secondary(ch('3'))}},
      {"general.equivalentIcs", "Equivalent ICs", S::general, {secondary(ch('4'))}},
      {"general.threePIcsAndScales", "3p ICs & Scales", S::general, {secondary(ch('5'))}},
      {"general.threePIcsMatrices", "3p ICs Matrices", S::general, {secondary(ch('6'))}},
      {"general.sketch", "Sketch", S::general, {secondary(ch('0'))}},
      {"general.about", "About Velvarine", S::general, {secondary(ch('i'))}},
      {"general.resources", "Resources", S::general, {secondary(ch('r'))}},
      {"general.resources.brenmoor",
       "Resources ➜ The Brenmoor",
       S::general,
       {secondaryShift(ch('a'))}},
      {"general.resources.quillon",
       "Resources ➜ The Quillon",
       S::general,
       {secondaryShift(ch('c'))}},
      {"general.resources.openLogsFolder",
       "Resources ➜ Open Logs Folder",
       S::general,
       {secondaryShift(ch('g'))}},
      {"general.resources.handbook",
       "Resources ➜ The Orvalis Handbook",
       S::general,
       {secondaryShift(ch('h'))}},
      {"general.resources.aiAssistant",
       "Resources ➜ AI Assistant",
       S::general,
       {secondaryShift(ch('i'))}},
      {"general.resources.quillonClassroom",
       "Resources ➜ Quillon's Classroom",
       S::general,
       {secondaryShift(ch('l'))}},
      {"general.resources.dravelinCourse",
       "Resources ➜ Dravelin Course",
       S::general,
       {secondaryShift(ch('m'))}},
      {"general.resources.pennocharConcepts",
       "Resources ➜ Pennochar Concepts",
       S::general,
       {secondaryShift(ch('o'))}},
      {"general.resources.support", "Resources ➜ Support", S::general, {secondaryShift(ch('s'))}},
      {"general.resources.userManual",
       "Resources ➜ User's Manual",
       S::general,
       {secondaryShift(ch('u'))}},
      {"resources.collapseMenu", "Collapse Menu", S::resources, {altShift(k::arrowLeft)}},
      {"resources.expandMenu", "Expand Menu", S::resources, {altShift(k::arrowRight)}},
      {"pdfViewer.searchField",
       "PDF Navigation ➜ Search ➜ Search text field",
       S::pdfViewer,
       {primary(ch('f'))}},
      {"pdfViewer.verticalSinglePage",
       "Vertical Single Page Distribution",
       S::pdfViewer,
       {primary(ch('1'))}},
      {"pdfViewer.verticalDoublePage",
       "Vertical Double Page Distribution",
       S::pdfViewer,
       {primary(ch('2'))}},
      {"pdfViewer.horizontalSinglePage",
       "Horizontal Single Page Distribution",
       S::pdfViewer,
       {primary(ch('3'))}},
      {"pdfViewer.previousPage", "Previous Page", S::pdfViewer, previousPageSpecs, kRepeats},
      {"pdfViewer.nextPage", "Next Page", S::pdfViewer, nextPageSpecs, kRepeats},
      {"pdfViewer.firstPage", "First Page", S::pdfViewer, firstPageSpecs},
      {"pdfViewer.lastPage", "Last Page", S::pdfViewer, lastPageSpecs},
      {"pdfViewer.zoomIn", "Zoom In", S::pdfViewer, {locked(primary(ch('=')))}, kRepeats},
      {"pdfViewer.zoomOut", "Zoom Out", S::pdfViewer, {locked(primary(ch('-')))}, kRepeats},
      {"pdfViewer.scroll", "Scroll", S::pdfViewer, scrollSpecs, false, kFixed},
      {"pdfViewer.selectAllText",
       "Select All Text",
       S::pdfViewer,
       {viewer(primary(ch('a')))},
       false,
       kFixed},
      {"pdfViewer.copyText",
       "Copy Selected Text",
       S::pdfViewer,
       {viewer(primary(ch('c')))},
       false,
       kFixed},
      {"pdfViewer.pdfNavigation", "PDF Navigation", S::pdfViewer, {secondary(ch('n'))}},
      {"pdfViewer.magnifyingGlass", "Magnifying Glass", S::pdfViewer, {secondary(ch('l'))}},
      {"pdfViewer.searchTab", "PDF Navigation ➜ Search", S::pdfViewer, {}},
      {"pdfViewer.tableOfContentTab", "PDF Navigation ➜ Table of Content", S::pdfViewer, {}},
      {"pdfViewer.thumbnailsTab", "PDF Navigation ➜ Thumbnails", S::pdfViewer, {}},
      {"webViewer.webViewNavigation", "Web View Navigation", S::webViewer, {secondary(ch('n'))}},
      {"webViewer.magnifyingGlass", "Magnifying Glass", S::webViewer, {secondary(ch('l'))}},
      {"webViewer.searchField",
       "Web View Navigation ➜ Search ➜ Search text field",
       S::webViewer,
       {primary(ch('f'))}},
      {"webViewer.previousPage", "Previous Page", S::webViewer, previousPageSpecs, kRepeats},
      {"webViewer.nextPage", "Next Page", S::webViewer, nextPageSpecs, kRepeats},
      {"webViewer.firstPage", "First Page", S::webViewer, firstPageSpecs},
      {"webViewer.lastPage", "Last Page", S::webViewer, lastPageSpecs},
      {"webViewer.zoomIn", "Zoom In", S::webViewer, {primary(ch('='))}, kRepeats},
      {"webViewer.zoomOut", "Zoom Out", S::webViewer, {primary(ch('-'))}, kRepeats},
      {"webViewer.scroll", "Scroll", S::webViewer, scrollSpecs, false, kFixed},
      {"webViewer.selectAllText",
       "Select All Text",
       S::webViewer,
       {viewer(primary(ch('a')))},
       false,
       kFixed},
      {"webViewer.copyText",
       "Copy Selected Text",
       S::webViewer,
       {viewer(primary(ch('c')))},
       false,
       kFixed},
      {"settings.searchField", "Search text field", S::settings, {primary(ch('f'))}},
      {"settings.resetAll", "Reset All Settings", S::settings, {}},
      {"about.librariesSearchField", "Libraries ➜ Search text field", S::about, {primary(ch('f'))}},
  };
  std::vector<ActionData> result;
  for (const auto& row : rows) {
    // Copies the row, since `rows` is const; the three lists start empty and stay so for a row
    // without specifications, such as the search tab.
    ActionData data{row, {}, {}, {}};
    // The locked flag picks exactly one of two lists, and the viewer flag may add a second entry.
    // For the previous page, primary+Up goes to `factory`, while Page Up and Shift+Space each go
    // to both `locked` and `viewer`: one, two and two entries. Appending in loop order keeps the
    // order of the specifications.
    for (const auto& s : row.specs) {
      (s.locked ? data.locked : data.factory).push_back(s.resolve());
      if (s.viewer) data.viewer.push_back(s.resolve());
    }
    result.push_back(std::move(data));
  }
  return result;
}

// A function-local static is built on the first call, exactly once even if several threads arrive
// together, and does not depend on the initialization order of other globals. The vector is const,
// so references to its elements stay valid until static destruction.
const std::vector<ActionData>& catalogue() {
  static const std::vector<ActionData> rows = buildCatalogue();
  return rows;
}

}  // namespace

// AppAction has no default constructor, so the array cannot be created empty and filled
// afterwards. The index sequence expands to 0 through 59 and casts each number to its `Value`. A
// `count` that is too small would silently drop the last actions here and in `fromId`; one that is
// too large would produce actions without a row.
const std::array<AppAction, AppAction::count>& AppAction::values() {
  static const std::array<AppAction, count> all = []<size_t... I>(std::index_sequence<I...>) {
    return std::array<AppAction, count>{AppAction(static_cast<Value>(I))...};
  }
  (std::make_index_sequence<count>());
  return all;
}

// A linear scan with an exact, case-sensitive comparison. An unknown or empty id yields nothing,
// so a caller reading stored ids has to handle that case.
std::optional<AppAction> AppAction::fromId(std::string_view id) {
  for (AppAction action : values()) {
    if (action.id() == id) return action;
  }
  return std::nullopt;
}

// Like the accessors below, this indexes the table with no bounds check and relies on the action
// holding a declared enumerator. The reference points into the catalogue and needs no copy to
// outlive the action object.
const std::string& AppAction::id() const {
  return catalogue()[value_].row.id;
}
const std::string& AppAction::label() const {
  return catalogue()[value_].row.label;
}
AppActionSection AppAction::section() const {
  return catalogue()[value_].row.section;
}
// The specifications as written in the row, before `resolve()`, with their locked and viewer flags
// still readable. The three resolved lists below no longer carry those flags.
const std::vector<FactoryShortcut>& AppAction::shortcutSpecs() const {
  return catalogue()[value_].row.specs;
}
bool AppAction::repeatable() const {
  return catalogue()[value_].row.repeatable;
}
// Independent of the locked flag: quit has only a locked shortcut and still answers true.
bool AppAction::customizable() const {
  return catalogue()[value_].row.customizable;
}
// Resolved once when the table is built, so repeated calls cost an index and not a new resolution.
const std::vector<AppShortcut>& AppAction::factoryShortcuts() const {
  return catalogue()[value_].factory;
}
const std::vector<AppShortcut>& AppAction::lockedShortcuts() const {
  return catalogue()[value_].locked;
}
// These also appear in `lockedShortcuts`, so joining the two lists would yield duplicates.
const std::vector<AppShortcut>& AppAction::viewerShortcuts() const {
  return catalogue()[value_].viewer;
}

}  // namespace vv
