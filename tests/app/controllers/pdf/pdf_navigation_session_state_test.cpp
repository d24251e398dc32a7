/*
 * Checks how the reading choices for two PDF books are named in storage, remembered for the
 * session and reset by new defaults. The state is kept per document type and reached by reference,
 * so tests share it and seed both choices before relying on them. Remembering a choice affects one
 * book, while applying a default reaches both.
 */
#include "app/controllers/pdf/pdf_navigation_session_state.h"

#include <gtest/gtest.h>

#include "app/navigation/scoped_connection.h"

namespace vv {
namespace {

TEST(PdfNavigationEnums, StoredNamesReadBackAndUnknownNamesFallBack) {
  // Runs over the listed values, so one whose stored name does not read back as itself fails here.
  for (auto value : kPdfPageDistributions) {
    EXPECT_EQ(pdfPageDistributionFromStored(pdfPageDistributionName(value)), value);
  }
  for (auto value : kPdfNavigationTabIds) {
    EXPECT_EQ(pdfNavigationTabIdFromStored(pdfNavigationTabIdName(value)), value);
  }
  // Four inputs that must fall back: nothing stored, an unknown name, an empty name, and a
  // known-looking name with the wrong capital, since matching is case-sensitive.
  for (std::optional<std::string_view> stored :
       {std::optional<std::string_view>{}, std::optional<std::string_view>{"verticalTriple"},
        std::optional<std::string_view>{""}, std::optional<std::string_view>{"VerticalDouble"}}) {
    EXPECT_EQ(pdfPageDistributionFromStored(stored), PdfPageDistribution::verticalSingle);
    EXPECT_EQ(pdfNavigationTabIdFromStored(stored), PdfNavigationTabId::tableOfContent);
  }
  EXPECT_EQ(pdfPageDistributionLabel(PdfPageDistribution::horizontalSingle),
            "Horizontal Single Page");
  EXPECT_EQ(pdfNavigationTabIdLabel(PdfNavigationTabId::tableOfContent), "Table of Content");
}

TEST(PdfNavigationSessionState, DefaultTabOverridesWhatEachBookRemembered) {
  auto& handbook = PdfNavigationSessionState::of(PdfDocumentType::handbook);
  auto& manual = PdfNavigationSessionState::of(PdfDocumentType::userManual);
  PdfNavigationSessionState::seed(PdfPageDistribution::verticalSingle,
                                  PdfNavigationTabId::tableOfContent);
  // The manual must keep its own tab here; otherwise the later default would not be shown to
  // replace two different values.
  handbook.rememberTab(PdfNavigationTabId::thumbnails);
  EXPECT_EQ(manual.tab(), PdfNavigationTabId::tableOfContent);

  PdfNavigationSessionState::applyDefaultTab(PdfNavigationTabId::search);
  EXPECT_EQ(handbook.tab(), PdfNavigationTabId::search);
  EXPECT_EQ(manual.tab(), PdfNavigationTabId::search);
}

TEST(PdfNavigationSessionState, OnlyDistributionChangesNotify) {
  auto& handbook = PdfNavigationSessionState::of(PdfDocumentType::handbook);
  auto& manual = PdfNavigationSessionState::of(PdfDocumentType::userManual);
  PdfNavigationSessionState::seed(PdfPageDistribution::verticalSingle,
                                  PdfNavigationTabId::tableOfContent);
  int handbookChanges = 0, manualChanges = 0;
  // Listeners are added after seeding, so its changes are not counted. The connections are
  // declared after the counters they capture and are therefore destroyed first.
  testing::ScopedConnection a =
      handbook.pageDistributionNotifier().addListener([&] { ++handbookChanges; });
  testing::ScopedConnection b =
      manual.pageDistributionNotifier().addListener([&] { ++manualChanges; });

  // A tab change must leave the count at 0, so the 1 expected below comes from the distribution
  // alone.
  handbook.rememberTab(PdfNavigationTabId::search);
  handbook.rememberPageDistribution(PdfPageDistribution::horizontalSingle);
  EXPECT_EQ(handbook.pageDistribution(), PdfPageDistribution::horizontalSingle);
  EXPECT_EQ(manual.pageDistribution(), PdfPageDistribution::verticalSingle);
  EXPECT_EQ(handbookChanges, 1);
  EXPECT_EQ(manualChanges, 0);

  // The default differs from both current values, horizontalSingle and verticalSingle, so each
  // book notifies once: the handbook goes from 1 to 2, the manual from 0 to 1.
  PdfNavigationSessionState::applyDefaultPageDistribution(PdfPageDistribution::verticalDouble);
  EXPECT_EQ(handbook.pageDistribution(), PdfPageDistribution::verticalDouble);
  EXPECT_EQ(manual.pageDistribution(), PdfPageDistribution::verticalDouble);
  EXPECT_EQ(handbookChanges, 2);
  EXPECT_EQ(manualChanges, 1);
}

}  // namespace
}  // namespace vv
