/*
 * Turns the raw destination array into a PdfDestination by looking its command up in a small
 * table, which also fixes how many parameters the result has.
 */
#include "pdf/engine/destination_conversion.h"

#include <array>
#include <string_view>
#include <utility>

namespace vv::mupdf {
namespace {

struct CommandShape {
  std::string_view name;
  PdfDestinationCommand command;
  int paramCount;
};

constexpr std::array<CommandShape, 8> kCommands{{
    {"XYZ", PdfDestinationCommand::xyz, 3},
    {"Fit", PdfDestinationCommand::fit, 0},
    {"FitH", PdfDestinationCommand::fitH, 1},
    {"FitV", PdfDestinationCommand::fitV, 1},
    {"FitR", PdfDestinationCommand::fitR, 4},
    {"FitB", PdfDestinationCommand::fitB, 0},
    {"FitBH", PdfDestinationCommand::fitBH, 1},
    {"FitBV", PdfDestinationCommand::fitBV, 1},
}};

}  // namespace

std::optional<PdfDestination> toPdfDestination(const RawDestination& raw) {
  if (raw.pageIndex < 0) return std::nullopt;
  std::string_view name(raw.command);
  PdfDestinationCommand command = PdfDestinationCommand::unknown;
  // An unknown command keeps as many parameters as were written.
  int expected = raw.paramCount;
  for (const auto& shape : kCommands) {
    if (shape.name == name) {
      command = shape.command;
      expected = shape.paramCount;
    }
  }
  // Missing or null entries stay none and surplus ones are dropped: XYZ with two parameters still
  // yields three, the last one none.
  std::vector<std::optional<double>> params(expected);
  for (int i = 0; i < expected && i < raw.paramCount; ++i) {
    if (raw.present[i]) params[i] = raw.params[i];
  }
  // params[2] exists here because the table gives XYZ three parameters.
  if (command == PdfDestinationCommand::xyz && params[2] == 0.0) params[2].reset();
  return PdfDestination::make(raw.pageIndex + 1, command, std::move(params));
}

}  // namespace vv::mupdf
