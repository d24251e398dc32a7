/*
 * Defines the application's destinations as one fixed table and maps an index to the kind of page
 * it opens. A destination's index is its row in the table, so the index ranges in
 * pageKindForDestination() depend on the row order, and moving or inserting a row means changing
 * both.
 */
#include "app/navigation/app_destination.h"

#include "app/navigation/argument_error.h"

namespace vv {
namespace {

AppDestination make(std::string title, char32_t glyph, bool mirrored, bool visible,
                    bool startsGroup, bool underConstruction, AppAction::Value action,
                    std::string label = {}) {
  IconGlyph icon{glyph, mirrored, false};
  // Copied before the title is moved from below. Scales is thus labelled "Scales", while the first
  // row passes its own label, "Home".
  if (label.empty()) label = title;
  return {std::move(title), icon,        icon.asFilled(),   std::move(label),
          visible,          startsGroup, underConstruction, action};
}

}  // namespace

const std::vector<AppDestination>& appDestinations() {
  // Built on the first call and kept until exit, so the returned reference stays valid. The four
  // flags are mirrored, visible, startsGroup and underConstruction: the Quit Application row is
  // mirrored, not visible and starts a group.
  static const std::vector<AppDestination> destinations = {
      make("Velvarine", 0xE9B2, false, true, false, false, AppAction::home, "Home"),
      make("Scales", 0xFFFD8, false, true, true, true, AppAction::scales),
      make("Root Cycles", 0xF854, false, true, false, true, AppAction::rootCycles),
      make("Series", 0xE40A, false, true, false, true, AppAction::series),
      make("Equivalent ICs", 0xE1B8, false, true, false, true, AppAction::equivalentIcs),
      make("3p ICs & Scales", 0xF46C, true, true, false, true, AppAction::threePIcsAndScales),
      make("3p ICs Matrices", 0xE3EC, false, true, false, true, AppAction::threePIcsMatrices),
      make("Sketch", 0xE745, false, true, false, true, AppAction::sketch),
      make("Resources", 0xE250, false, true, true, false, AppAction::resources),
      make("Settings", 0xE8B8, false, true, false, false, AppAction::settings),
      make("Quit Application", 0xE879, true, false, true, false, AppAction::quit),
  };
  return destinations;
}

DestinationPageKind pageKindForDestination(int index) {
  if (index == kHomeDestinationIndex) return DestinationPageKind::home;
  // Rows 1 to 7, Scales to Sketch, are the ones marked as under construction.
  if (index >= 1 && index <= 7) return DestinationPageKind::placeholder;
  if (index == kResourcesDestinationIndex) return DestinationPageKind::resourcesHub;
  if (index == kSettingsDestinationIndex) return DestinationPageKind::settings;
  // Reached by an index no branch covers, such as 11, one past the last row.
  throw ArgumentError("Unknown destination index: " + std::to_string(index));
}

}  // namespace vv
