/*
 * Checks the wording of the download status views, which is computed from a snapshot of the
 * download without any widget. The snapshot's flags and failure decide between the preparing and
 * the failure layout, and its byte counts give the size line. Sizes go through one formatter,
 * whose rounding therefore shows in that line too.
 */
#include <gtest/gtest.h>

#include "app/widgets/download_status/download_size.h"
#include "app/widgets/download_status/pdf_download_status_texts.h"

namespace vv {
namespace {

TEST(FormatDownloadSize, DecimalMegabytesWithOneDecimalBelowTen) {
  struct Case {
    int64_t bytes;
    const char* expected;
  } cases[] = {
      {0, "0.0 MB"},
      {2500000, "2.5 MB"},
      {1500000, "1.5 MB"},
      {9990000, "10.0 MB"},  // below ten keeps its decimal even when it rounds up
      {10000000, "10 MB"},
      {12600000, "13 MB"},
      {12500000, "13 MB"},  // halves round away from zero
      {999499999, "999 MB"},
      {1048576, "1.0 MB"},  // decimal, not binary, megabytes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    // Whether a decimal is shown depends on the size before rounding: 9.99 is below ten and gives
    // "10.0", while exactly 10 gives "10". An exact 12.5 must become 13, where rounding halves to
    // even would give 12.
    EXPECT_EQ(formatDownloadSize(c.bytes), c.expected);
  }
}

TEST(DownloadStatusTexts, ExplanationForEveryFailure) {
  struct Case {
    PdfDownloadFailure failure;
    const char* start;
  } cases[] = {
      {PdfDownloadFailure::noConnection, "Velvarine could not connect to the download server."},
      {PdfDownloadFailure::certificate, "The secure connection to the download server could not"},
      {PdfDownloadFailure::server, "The download server did not respond as expected."},
      {PdfDownloadFailure::invalidFile, "The downloaded file was damaged and has been discarded."},
      {PdfDownloadFailure::storage, "The document could not be saved on this device."},
      {PdfDownloadFailure::unknown, "The download failed. Please retry."},
  };
  for (const auto& c : cases) {
    // Only the beginning is compared, so the rest of an explanation can be reworded without
    // touching this table.
    EXPECT_EQ(std::string(pdfDownloadFailureExplanation(c.failure)).rfind(c.start, 0), 0u)
        << c.start;
  }
}

TEST(DownloadStatusTexts, PreparingLayoutUnlessIdleWithAFailure) {
  PdfDownloadSnapshot failed;
  failed.failure = PdfDownloadFailure::server;
  // A retry keeps the old failure in its snapshot, so the failure alone must not choose the
  // layout; running work takes precedence.
  PdfDownloadSnapshot retrying = failed;
  retrying.isCheckingForUpdates = true;
  PdfDownloadSnapshot downloading = failed;
  downloading.isDownloading = true;
  EXPECT_TRUE(showsPreparingLayout(std::nullopt));
  EXPECT_TRUE(showsPreparingLayout(PdfDownloadSnapshot{}));
  EXPECT_FALSE(showsPreparingLayout(failed));
  EXPECT_TRUE(showsPreparingLayout(retrying));
  EXPECT_TRUE(showsPreparingLayout(downloading));
}

TEST(DownloadStatusTexts, SizeLineOnlyWhileDownloadingWithAKnownTotal) {
  PdfDownloadSnapshot s;
  s.isDownloading = true;
  s.downloadedBytes = 9990000;
  EXPECT_EQ(downloadSizeLine(s), std::nullopt);
  s.totalBytes = 10000000;
  // The two sizes are formatted separately, which is why one has a decimal and the other does not.
  EXPECT_EQ(downloadSizeLine(s), "10.0 MB of 10 MB");
  s.isDownloading = false;
  EXPECT_EQ(downloadSizeLine(s), std::nullopt);
  EXPECT_EQ(preparingHeadline("The Orvalis Handbook", true), "Downloading The Orvalis Handbook\u2026");
  EXPECT_EQ(preparingHeadline("User's Manual", false), "Preparing User's Manual\u2026");
}

}  // namespace
}  // namespace vv
