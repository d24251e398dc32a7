#pragma once
// The ten entries of the resources menu and what the resources hub shows for each.

#include <string>
#include <variant>
#include <vector>

#include "app/models/pdf_document_type.h"
#include "app/navigation/icon_glyph.h"
#include "app/shortcuts/app_action.h"

namespace vv {

class SharedPdfViewerControllerHolder;

// A web resource (web destinations 100-105); on Linux the page offers to open `url` externally.
struct ResourcesWebViewContent {
  int webDestinationIndex = 0;
  std::string url;
  std::string unavailableTitle;
  std::string unavailableMessage;
};

// A PDF book. The book's static description and its viewer holder are looked up by its type
// (`pdfViewerControllerHolderFor`), so holders are only created when a page needs them.
struct ResourcesPdfContent {
  PdfDocumentType documentType = PdfDocumentType::handbook;
  SharedPdfViewerControllerHolder& controllerHolder() const;
};

// Selecting the entry runs an action (open the logs folder) instead of showing a page.
struct ResourcesActionContent {};

// The support page.
struct ResourcesSupportContent {};

using ResourcesContent = std::variant<ResourcesWebViewContent, ResourcesPdfContent,
                                      ResourcesActionContent, ResourcesSupportContent>;

// An image asset drawn 24 x 24, tinted with the icon colour.
struct ImageIcon {
  std::string assetPath;
  bool operator==(const ImageIcon&) const = default;
};

using ResourcesIcon = std::variant<IconGlyph, ImageIcon>;

struct ResourcesSubDestination {
  int index = 0;  // 0-9, also its identity
  std::string title;
  std::string label;
  ResourcesIcon icon;
  ResourcesIcon selectedIcon;
  ResourcesContent content;
  AppAction::Value action = AppAction::handbook;  // the action that opens it
};

inline constexpr int kResourcesHandbookIndex = 6;
inline constexpr int kResourcesUserManualIndex = 7;
inline constexpr int kResourcesOpenLogsFolderIndex = 8;
inline constexpr int kResourcesSupportIndex = 9;

// The ten entries in menu order, created once.
const std::vector<ResourcesSubDestination>& resourcesSubDestinations();

}  // namespace vv
