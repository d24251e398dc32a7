#pragma once
// The tabs of the PDF navigation popover. Declaration order is the tab order. Stored by name
// ("settings.pdfNavigation.defaultTab").

#include <array>
#include <optional>
#include <string_view>

namespace vv {

enum class PdfNavigationTabId { search, tableOfContent, thumbnails };

inline constexpr std::array<PdfNavigationTabId, 3> kPdfNavigationTabIds = {
    PdfNavigationTabId::search, PdfNavigationTabId::tableOfContent, PdfNavigationTabId::thumbnails};

// The value's name as stored ("search", "tableOfContent", "thumbnails").
constexpr std::string_view pdfNavigationTabIdName(PdfNavigationTabId value) {
  switch (value) {
    case PdfNavigationTabId::search:
      return "search";
    case PdfNavigationTabId::tableOfContent:
      return "tableOfContent";
    case PdfNavigationTabId::thumbnails:
      return "thumbnails";
  }
  return "tableOfContent";
}

constexpr std::string_view pdfNavigationTabIdLabel(PdfNavigationTabId value) {
  switch (value) {
    case PdfNavigationTabId::search:
      return "Search";
    case PdfNavigationTabId::tableOfContent:
      return "Table of Content";
    case PdfNavigationTabId::thumbnails:
      return "Thumbnails";
  }
  return "Table of Content";
}

// The value with this exact name, or none.
constexpr std::optional<PdfNavigationTabId> pdfNavigationTabIdFromName(std::string_view name) {
  for (auto value : kPdfNavigationTabIds) {
    if (pdfNavigationTabIdName(value) == name) return value;
  }
  return std::nullopt;
}

// A stored name; unknown or missing names read as `tableOfContent`.
constexpr PdfNavigationTabId pdfNavigationTabIdFromStored(std::optional<std::string_view> name) {
  if (!name) return PdfNavigationTabId::tableOfContent;
  return pdfNavigationTabIdFromName(*name).value_or(PdfNavigationTabId::tableOfContent);
}

}  // namespace vv
