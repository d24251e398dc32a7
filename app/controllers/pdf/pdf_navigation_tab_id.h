#pragma once
// The tabs of the PDF navigation popover. Declaration order is the tab order. Stored by name
// ("settings.pdfNavigation.defaultTab").

#include <array>
#include <optional>
#include <string_view>

#include "base/enum_table.h"

namespace vv {

enum class PdfNavigationTabId { search, tableOfContent, thumbnails };

inline constexpr std::array<NamedValue<PdfNavigationTabId>, 3> kPdfNavigationTabRows = {{
    {PdfNavigationTabId::search, "search", "Search"},
    {PdfNavigationTabId::tableOfContent, "tableOfContent", "Table of Content"},
    {PdfNavigationTabId::thumbnails, "thumbnails", "Thumbnails"},
}};

inline constexpr auto kPdfNavigationTabIds = valuesOf(kPdfNavigationTabRows);

// The value's name as stored ("search", "tableOfContent", "thumbnails").
constexpr std::string_view pdfNavigationTabIdName(PdfNavigationTabId value) {
  return rowOf(kPdfNavigationTabRows, value).name;
}

constexpr std::string_view pdfNavigationTabIdLabel(PdfNavigationTabId value) {
  return rowOf(kPdfNavigationTabRows, value).label;
}

// The value with this exact name, or none.
constexpr std::optional<PdfNavigationTabId> pdfNavigationTabIdFromName(std::string_view name) {
  return valueNamed(kPdfNavigationTabRows, name);
}

// A stored name; unknown or missing names read as `tableOfContent`.
constexpr PdfNavigationTabId pdfNavigationTabIdFromStored(std::optional<std::string_view> name) {
  if (!name) return PdfNavigationTabId::tableOfContent;
  return pdfNavigationTabIdFromName(*name).value_or(PdfNavigationTabId::tableOfContent);
}

}  // namespace vv
