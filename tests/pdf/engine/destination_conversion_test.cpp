/*
 * Checks how toPdfDestination turns a raw destination array into a PdfDestination. Each row of the
 * case table pairs an input built by raw() with the expected result, and the single parameterised
 * test compares the two with ==. The rows pin the step from page indexes counted from 0 to page
 * numbers counted from 1, and what happens to null, absent and surplus parameters, an unknown
 * command and a negative page.
 */
#include "pdf/engine/destination_conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

namespace vv::mupdf {
namespace {

using Param = std::optional<double>;

// A destination array [page command params...]; a missing value is a null entry.
RawDestination raw(int pageIndex, const char* command, std::initializer_list<Param> params) {
  RawDestination dest;
  dest.pageIndex = pageIndex;
  std::strncpy(dest.command, command, sizeof dest.command - 1);
  for (const Param& p : params) {
    // A null entry still takes a slot, so positions are kept: {{}, 500, {}} gives present false,
    // true, false, params 0, 500, 0 and paramCount 3. Only present tells a null from a real 0.
    dest.present[dest.paramCount] = p.has_value();
    dest.params[dest.paramCount] = p.value_or(0);
    ++dest.paramCount;
  }
  return dest;
}

struct ConversionCase {
  const char* name;
  RawDestination raw;
  std::optional<PdfDestination> expected;
};

class DestinationConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(DestinationConversionTest, Converts) {
  EXPECT_EQ(toPdfDestination(GetParam().raw), GetParam().expected);
}

const auto kXyz = PdfDestinationCommand::xyz;

// A short array is filled up with nulls: XYZ with just 10 expects {10, null, null}. FitB drops its
// surplus 3 and 4, while the unknown command keeps 1 and 2. GoogleTest needs the names to be
// unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, DestinationConversionTest,
    ::testing::Values(
        ConversionCase{"Xyz", raw(2, "XYZ", {72, 700, 1.5}), PdfDestination::xyz(3, 72, 700, 1.5)},
        ConversionCase{"XyzZeroZoomKeepsZoom", raw(0, "XYZ", {72, 700, 0}),
                       PdfDestination::xyz(1, 72, 700)},
        ConversionCase{"XyzNulls", raw(0, "XYZ", {{}, 500, {}}),
                       PdfDestination::make(1, kXyz, {{}, 500, {}})},
        ConversionCase{"XyzShortArray", raw(4, "XYZ", {10}),
                       PdfDestination::make(5, kXyz, {10, {}, {}})},
        ConversionCase{"Fit", raw(1, "Fit", {}),
                       PdfDestination::make(2, PdfDestinationCommand::fit)},
        ConversionCase{"FitIgnoresExtraEntries", raw(1, "FitB", {3, 4}),
                       PdfDestination::make(2, PdfDestinationCommand::fitB)},
        ConversionCase{"FitH", raw(0, "FitH", {650}),
                       PdfDestination::make(1, PdfDestinationCommand::fitH, {650})},
        ConversionCase{"FitBV", raw(0, "FitBV", {{}}),
                       PdfDestination::make(1, PdfDestinationCommand::fitBV, {Param{}})},
        ConversionCase{"FitR", raw(0, "FitR", {10, 20, 300, 400}),
                       PdfDestination::make(1, PdfDestinationCommand::fitR, {10, 20, 300, 400})},
        ConversionCase{"UnknownCommandKeepsItsParameters", raw(0, "Zoom", {1, 2}),
                       PdfDestination::make(1, PdfDestinationCommand::unknown, {1, 2})},
        ConversionCase{"Nowhere", raw(-1, "XYZ", {1, 2, 3}), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vv::mupdf
