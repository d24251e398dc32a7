#pragma once
// Page-image memory of the PDF viewers: each viewer keeps at most `pdfViewerImageCacheBytes`, and
// every viewer accounts its images against the one shared budget, so both books together stay
// within `pdfImageCacheBytesFor`.

#include <cstdint>

#include "pdf/api/pdf_image_cache_budget.h"

namespace vv {

inline constexpr int64_t pdfViewerImageCacheBytesFor = 146800640;  // 140 MiB
inline constexpr int64_t pdfViewerImageCacheBytes = pdfViewerImageCacheBytesFor;
inline constexpr int64_t pdfImageCacheBytesFor = 251658240;  // 240 MiB
// The thumbnails of one navigation popover keep at most this much, also within the shared budget.
inline constexpr int64_t pdfThumbnailImageCacheBytes = 33554432;  // 32 MiB

// The shared budget, created on first use; lives until the process ends.
PdfImageCacheBudget& sharedPdfImageCacheBudget();

}  // namespace vv
