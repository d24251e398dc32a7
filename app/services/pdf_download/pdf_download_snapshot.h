#pragma once
// The immutable download state of one book that views read.

#include <cstdint>
#include <optional>
#include <string>

#include "app/services/pdf_download/pdf_download_failure.h"

namespace vv {

// Changes for PdfDownloadSnapshot::copyWith: absent fields keep their value; a clear flag wins
// over a value given for the same field.
struct PdfDownloadSnapshotChanges {
  std::optional<bool> hasCachedPdf;
  std::optional<bool> isCheckingForUpdates;
  std::optional<bool> isDownloading;
  std::optional<std::string> cachedFilePath;
  std::optional<std::string> errorMessage;
  std::optional<PdfDownloadFailure> failure;
  std::optional<int64_t> downloadedBytes;
  std::optional<int64_t> totalBytes;
  bool clearCachedFilePath = false;  // cachedFilePath to none
  bool clearErrorMessage = false;    // errorMessage and failure to none
  bool clearProgress = false;        // downloadedBytes to 0, totalBytes to none

  PdfDownloadSnapshotChanges& setHasCachedPdf(bool v) { return set(hasCachedPdf, v); }
  PdfDownloadSnapshotChanges& setIsCheckingForUpdates(bool v) {
    return set(isCheckingForUpdates, v);
  }
  PdfDownloadSnapshotChanges& setIsDownloading(bool v) { return set(isDownloading, v); }
  PdfDownloadSnapshotChanges& setCachedFilePath(std::string v) {
    return set(cachedFilePath, std::move(v));
  }
  PdfDownloadSnapshotChanges& setErrorMessage(std::string v) {
    return set(errorMessage, std::move(v));
  }
  PdfDownloadSnapshotChanges& setFailure(PdfDownloadFailure v) { return set(failure, v); }
  PdfDownloadSnapshotChanges& setDownloadedBytes(int64_t v) { return set(downloadedBytes, v); }
  PdfDownloadSnapshotChanges& setTotalBytes(int64_t v) { return set(totalBytes, v); }
  PdfDownloadSnapshotChanges& clearPath() { return flag(clearCachedFilePath); }
  PdfDownloadSnapshotChanges& clearError() { return flag(clearErrorMessage); }
  PdfDownloadSnapshotChanges& resetProgress() { return flag(clearProgress); }

 private:
  template <class T, class V>
  PdfDownloadSnapshotChanges& set(std::optional<T>& field, V&& value) {
    field = std::forward<V>(value);
    return *this;
  }
  PdfDownloadSnapshotChanges& flag(bool& field) {
    field = true;
    return *this;
  }
};

struct PdfDownloadSnapshot {
  bool hasCachedPdf = false;
  bool isCheckingForUpdates = false;
  bool isDownloading = false;
  std::optional<std::string> cachedFilePath;
  std::optional<std::string> errorMessage;
  std::optional<PdfDownloadFailure> failure;
  int64_t downloadedBytes = 0;
  std::optional<int64_t> totalBytes;

  bool operator==(const PdfDownloadSnapshot&) const = default;

  PdfDownloadSnapshot copyWith(const PdfDownloadSnapshotChanges& changes) const;

  // downloadedBytes / totalBytes in 0.0–1.0 while downloading with a known positive total; none
  // (indeterminate) otherwise.
  std::optional<double> downloadProgress() const;
};

}  // namespace vv
