#pragma once
// The catalogue of every user command that can carry a keyboard shortcut. Declaration order is
// significant: rules that pick the first matching action, and the rows of the shortcuts dialog,
// follow it. Ids are persistent (stored in the preferences) and never change.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/shortcuts/app_action_section.h"
#include "app/shortcuts/app_shortcut.h"
#include "app/shortcuts/factory_shortcut.h"

namespace vv {

class AppAction {
 public:
  enum Value : uint8_t {
    quit,
    toggleDarkMode,
    settings,
    back,
    forward,
    home,
    scales,
    rootCycles,
    series,
    equivalentIcs,
    threePIcsAndScales,
    threePIcsMatrices,
    sketch,
    about,
    resources,
    brenmoor,
    quillon,
    openLogsFolder,
    handbook,
    aiAssistant,
    quillonClassroom,
    dravelinCourse,
    pennocharConcepts,
    support,
    userManual,
    collapseMenu,
    expandMenu,
    pdfSearchField,
    verticalSinglePage,
    verticalDoublePage,
    horizontalSinglePage,
    previousPage,
    nextPage,
    firstPage,
    lastPage,
    zoomIn,
    zoomOut,
    scroll,
    selectAllText,
    copyText,
    pdfNavigation,
    pdfMagnifyingGlass,
    pdfSearchTab,
    pdfTableOfContentTab,
    pdfThumbnailsTab,
    webViewNavigation,
    webMagnifyingGlass,
    webSearchField,
    webPreviousPage,
    webNextPage,
    webFirstPage,
    webLastPage,
    webZoomIn,
    webZoomOut,
    webScroll,
    webSelectAllText,
    webCopyText,
    settingsSearchField,
    resetAllSettings,
    aboutLibrariesSearchField,
  };
  static constexpr size_t count = 60;

  constexpr AppAction(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }
  constexpr size_t index() const { return value_; }

  // Every action in catalogue order.
  static const std::array<AppAction, count>& values();
  // The first action in catalogue order with this id.
  static std::optional<AppAction> fromId(std::string_view id);

  const std::string& id() const;
  const std::string& label() const;
  AppActionSection section() const;
  const std::vector<FactoryShortcut>& shortcutSpecs() const;
  // A held key that auto-repeats runs the action again.
  bool repeatable() const;
  // The user may change its shortcuts (false only for scroll, select and copy of each viewer).
  bool customizable() const;

  // Resolved specifications, each in `shortcutSpecs` order.
  const std::vector<AppShortcut>& factoryShortcuts() const;  // the changeable defaults
  const std::vector<AppShortcut>& lockedShortcuts() const;   // the built-in ones
  const std::vector<AppShortcut>& viewerShortcuts() const;   // those the viewer handles itself

 private:
  Value value_;
};

}  // namespace vv

template <>
struct std::hash<vv::AppAction> {
  size_t operator()(const vv::AppAction& action) const noexcept { return action.index(); }
};
