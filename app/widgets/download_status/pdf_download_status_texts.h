#pragma once
// The words of the download status page (GTK-free).

#include <optional>
#include <string>

#include "app/services/pdf_download/pdf_download_failure.h"
#include "app/services/pdf_download/pdf_download_snapshot.h"

namespace vv {

// What the user can do about a failed download.
const char* pdfDownloadFailureExplanation(PdfDownloadFailure failure);

// Whether the page shows the preparing layout (else the failure layout).
bool showsPreparingLayout(const std::optional<PdfDownloadSnapshot>& snapshot);

// "Downloading <title>…" while downloading, else "Preparing <title>…".
std::string preparingHeadline(const std::string& title, bool downloading);

// "1.5 MB of 12 MB" while downloading with a known total; none otherwise.
std::optional<std::string> downloadSizeLine(const PdfDownloadSnapshot& snapshot);

}  // namespace vv
