/*
 * Derives a new snapshot from an old one and a set of changes, and works out the progress
 * fraction.
 */
#include "app/services/pdf_download/pdf_download_snapshot.h"

#include <algorithm>

namespace vv {

PdfDownloadSnapshot PdfDownloadSnapshot::copyWith(const PdfDownloadSnapshotChanges& c) const {
  PdfDownloadSnapshot next = *this;
  if (c.hasCachedPdf) next.hasCachedPdf = *c.hasCachedPdf;
  if (c.isCheckingForUpdates) next.isCheckingForUpdates = *c.isCheckingForUpdates;
  if (c.isDownloading) next.isDownloading = *c.isDownloading;
  if (c.cachedFilePath) next.cachedFilePath = c.cachedFilePath;
  if (c.errorMessage) next.errorMessage = c.errorMessage;
  if (c.failure) next.failure = c.failure;
  if (c.downloadedBytes) next.downloadedBytes = *c.downloadedBytes;
  if (c.totalBytes) next.totalBytes = c.totalBytes;
  // Clearing comes after the assignments; the other way round, a value in the same changes would
  // undo it.
  if (c.clearCachedFilePath) next.cachedFilePath.reset();
  if (c.clearErrorMessage) {
    next.errorMessage.reset();
    next.failure.reset();
  }
  if (c.clearProgress) {
    next.downloadedBytes = 0;
    next.totalBytes.reset();
  }
  return next;
}

std::optional<double> PdfDownloadSnapshot::downloadProgress() const {
  if (!isDownloading || !totalBytes || *totalBytes <= 0) return std::nullopt;
  // 1,250,000 of 5,000,000 bytes gives 0.25. The clamp holds the result at 1.0 if more bytes are
  // counted than the total.
  return std::clamp(static_cast<double>(downloadedBytes) / static_cast<double>(*totalBytes), 0.0,
                    1.0);
}

}  // namespace vv
