#pragma once
// The page layouts of the PDF viewer. Declaration order is the order shown to the user (settings,
// navigation popover). Stored by name ("settings.pdfNavigation.defaultPageDistribution").

#include <array>
#include <optional>
#include <string_view>

#include "base/enum_table.h"

namespace vv {

enum class PdfPageDistribution { verticalSingle, verticalDouble, horizontalSingle };

inline constexpr std::array<NamedValue<PdfPageDistribution>, 3> kPdfPageDistributionRows = {{
    {PdfPageDistribution::verticalSingle, "verticalSingle", "Vertical Single Page"},
    {PdfPageDistribution::verticalDouble, "verticalDouble", "Vertical Double Page"},
    {PdfPageDistribution::horizontalSingle, "horizontalSingle", "Horizontal Single Page"},
}};

inline constexpr auto kPdfPageDistributions = valuesOf(kPdfPageDistributionRows);

// The value's name as stored ("verticalSingle", ...).
constexpr std::string_view pdfPageDistributionName(PdfPageDistribution value) {
  return rowOf(kPdfPageDistributionRows, value).name;
}

constexpr std::string_view pdfPageDistributionLabel(PdfPageDistribution value) {
  return rowOf(kPdfPageDistributionRows, value).label;
}

// The value with this exact name, or none.
constexpr std::optional<PdfPageDistribution> pdfPageDistributionFromName(std::string_view name) {
  return valueNamed(kPdfPageDistributionRows, name);
}

// A stored name; unknown or missing names read as `verticalSingle`.
constexpr PdfPageDistribution pdfPageDistributionFromStored(std::optional<std::string_view> name) {
  if (!name) return PdfPageDistribution::verticalSingle;
  return pdfPageDistributionFromName(*name).value_or(PdfPageDistribution::verticalSingle);
}

}  // namespace vv
