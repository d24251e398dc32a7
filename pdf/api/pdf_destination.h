#pragma once
// An explicit PDF destination: a page and how to show it. Parameters are in the page's PDF user
// space (points, y growing upwards from the page bottom), in the order the PDF destination array
// lists them after the command; a missing or null entry is none.

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace vv {

enum class PdfDestinationCommand { xyz, fit, fitH, fitV, fitR, fitB, fitBH, fitBV, unknown };

// The command's name as PDF writes it ("XYZ", "FitH", ...); "unknown" for `unknown`.
constexpr std::string_view pdfDestinationCommandName(PdfDestinationCommand command) {
  switch (command) {
    case PdfDestinationCommand::xyz:
      return "XYZ";
    case PdfDestinationCommand::fit:
      return "Fit";
    case PdfDestinationCommand::fitH:
      return "FitH";
    case PdfDestinationCommand::fitV:
      return "FitV";
    case PdfDestinationCommand::fitR:
      return "FitR";
    case PdfDestinationCommand::fitB:
      return "FitB";
    case PdfDestinationCommand::fitBH:
      return "FitBH";
    case PdfDestinationCommand::fitBV:
      return "FitBV";
    case PdfDestinationCommand::unknown:
      break;
  }
  return "unknown";
}

struct PdfDestination {
  int pageNumber = 1;  // from 1
  PdfDestinationCommand command = PdfDestinationCommand::unknown;
  std::vector<std::optional<double>> params;

  bool operator==(const PdfDestination&) const = default;

  // The n-th parameter, counting from 1; none when absent.
  std::optional<double> param(int n) const {
    if (n < 1 || n > static_cast<int>(params.size())) return std::nullopt;
    return params[n - 1];
  }

  // XYZ: left, top and zoom; a zoom of none keeps the current zoom.
  static PdfDestination xyz(int pageNumber, std::optional<double> left, std::optional<double> top,
                            std::optional<double> zoom = std::nullopt) {
    return {pageNumber, PdfDestinationCommand::xyz, {left, top, zoom}};
  }
  static PdfDestination make(int pageNumber, PdfDestinationCommand command,
                             std::vector<std::optional<double>> params = {}) {
    return {pageNumber, command, std::move(params)};
  }
};

}  // namespace vv
