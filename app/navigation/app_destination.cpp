#include "app/navigation/app_destination.h"

#include "app/navigation/argument_error.h"

namespace vv {
namespace {

AppDestination make(std::string title, char32_t glyph, bool mirrored, bool visible,
                    bool startsGroup, bool underConstruction, std::string actionName,
                    std::string label = {}) {
  IconGlyph icon{glyph, mirrored, false};
  if (label.empty()) label = title;
  return {std::move(title), icon,        icon.asFilled(),   std::move(label),
          visible,          startsGroup, underConstruction, std::move(actionName)};
}

}  // namespace

const std::vector<AppDestination>& appDestinations() {
  static const std::vector<AppDestination> destinations = {
      make("Velvarine", 0xE9B2, false, true, false, false, "home", "Home"),
      make("Scales", 0xFFFD8, false, true, true, true, "scales"),
      make("Root Cycles", 0xF854, false, true, false, true, "rootCycles"),
      make("Series", 0xE40A, false, true, false, true, "series"),
      make("Equivalent ICs", 0xE1B8, false, true, false, true, "equivalentIcs"),
      make("3p ICs & Scales", 0xF46C, true, true, false, true, "threePIcsAndScales"),
      make("3p ICs Matrices", 0xE3EC, false, true, false, true, "threePIcsMatrices"),
      make("Sketch", 0xE745, false, true, false, true, "sketch"),
      make("Resources", 0xE250, false, true, true, false, "resources"),
      make("Settings", 0xE8B8, false, true, false, false, "settings"),
      make("Quit Application", 0xE879, true, false, true, false, "quit"),
  };
  return destinations;
}

DestinationPageKind pageKindForDestination(int index) {
  if (index == kHomeDestinationIndex) return DestinationPageKind::home;
  if (index >= 1 && index <= 7) return DestinationPageKind::placeholder;
  if (index == kResourcesDestinationIndex) return DestinationPageKind::resourcesHub;
  if (index == kSettingsDestinationIndex) return DestinationPageKind::settings;
  throw ArgumentError("Unknown destination index: " + std::to_string(index));
}

}  // namespace vv
