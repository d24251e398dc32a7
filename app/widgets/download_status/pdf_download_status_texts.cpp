/*
 * Chooses the wording and the layout of the download status page from plain values, without
 * touching widgets. showsPreparingLayout decides between the two layouts; the other functions
 * supply the lines shown in them.
 */
#include "app/widgets/download_status/pdf_download_status_texts.h"

#include "app/widgets/download_status/download_size.h"

namespace vv {

const char* pdfDownloadFailureExplanation(PdfDownloadFailure failure) {
  switch (failure) {
    case PdfDownloadFailure::noConnection:
      return "Velvarine could not connect to the download server. Check your internet "
             "connection, then retry.";
    case PdfDownloadFailure::certificate:
      return "The secure connection to the download server could not be verified. Check that the "
             "date and time of this device are correct. On a public Wi-Fi network, you may need "
             "to sign in to the network first.";
    case PdfDownloadFailure::server:
      return "The download server did not respond as expected. Please retry later.";
    case PdfDownloadFailure::invalidFile:
      return "The downloaded file was damaged and has been discarded. Please retry.";
    case PdfDownloadFailure::storage:
      return "The document could not be saved on this device. Check that there is enough free "
             "space, then retry.";
    case PdfDownloadFailure::unknown:
      // Leaves the switch to share the general text below, which also covers a value outside the
      // enumerators, so the result is never null.
      break;
  }
  return "The download failed. Please retry.";
}

bool showsPreparingLayout(const std::optional<PdfDownloadSnapshot>& snapshot) {
  // A failure alone is not enough for the failure layout: while a new download or check runs, the
  // page goes back to preparing even if the old failure is still in the snapshot.
  return !snapshot || !snapshot->failure || snapshot->isDownloading ||
         snapshot->isCheckingForUpdates;
}

std::string preparingHeadline(const std::string& title, bool downloading) {
  return (downloading ? "Downloading " : "Preparing ") + title + "\u2026";
}

std::optional<std::string> downloadSizeLine(const PdfDownloadSnapshot& snapshot) {
  // Without a total there is nothing to put after "of", so the whole line is left out.
  if (!snapshot.isDownloading || !snapshot.totalBytes) return std::nullopt;
  return formatDownloadSize(snapshot.downloadedBytes) + " of " +
         formatDownloadSize(*snapshot.totalBytes);
}

}  // namespace vv
