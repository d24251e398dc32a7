#pragma once
// The page layouts of the PDF viewer. Declaration order is the order shown to the user (settings,
// navigation popover). Stored by name ("settings.pdfNavigation.defaultPageDistribution").

#include <array>
#include <optional>
#include <string_view>

namespace vv {

enum class PdfPageDistribution { verticalSingle, verticalDouble, horizontalSingle };

inline constexpr std::array<PdfPageDistribution, 3> kPdfPageDistributions = {
    PdfPageDistribution::verticalSingle, PdfPageDistribution::verticalDouble,
    PdfPageDistribution::horizontalSingle};

// The value's name as stored ("verticalSingle", ...).
constexpr std::string_view pdfPageDistributionName(PdfPageDistribution value) {
  switch (value) {
    case PdfPageDistribution::verticalSingle:
      return "verticalSingle";
    case PdfPageDistribution::verticalDouble:
      return "verticalDouble";
    case PdfPageDistribution::horizontalSingle:
      return "horizontalSingle";
  }
  return "verticalSingle";
}

constexpr std::string_view pdfPageDistributionLabel(PdfPageDistribution value) {
  switch (value) {
    case PdfPageDistribution::verticalSingle:
      return "Vertical Single Page";
    case PdfPageDistribution::verticalDouble:
      return "Vertical Double Page";
    case PdfPageDistribution::horizontalSingle:
      return "Horizontal Single Page";
  }
  return "Vertical Single Page";
}

// The value with this exact name, or none.
constexpr std::optional<PdfPageDistribution> pdfPageDistributionFromName(std::string_view name) {
  for (auto value : kPdfPageDistributions) {
    if (pdfPageDistributionName(value) == name) return value;
  }
  return std::nullopt;
}

// A stored name; unknown or missing names read as `verticalSingle`.
constexpr PdfPageDistribution pdfPageDistributionFromStored(std::optional<std::string_view> name) {
  if (!name) return PdfPageDistribution::verticalSingle;
  return pdfPageDistributionFromName(*name).value_or(PdfPageDistribution::verticalSingle);
}

}  // namespace vv
