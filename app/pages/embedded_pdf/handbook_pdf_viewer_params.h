#pragma once
// The viewer settings of a book's PDF page: the page layouts with the book's geometry, the look,
// gestures, memory limits, links, search highlights, page keys, banners and the viewer's events.
// UI thread only.

#include <cairomm/context.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/controllers/pdf/pdf_viewer_controller_holding.h"
#include "app/models/pdf_page_distribution.h"
#include "app/pages/embedded_pdf/pdf_page_services.h"
#include "app/services/pdf_download/pdf_document_config.h"
#include "app/theme/scheme/color_scheme.h"
#include "pdf/api/pdf_image_cache_budget.h"
#include "pdf/viewer/pdf_viewer_params.h"

namespace vv {

// The scheme's primary colour at 12 % opacity.
PdfViewerColor pdfLinkColor(const ColorScheme& colorScheme);
// The ring the viewer shows while it has the keyboard: the scheme's primary colour, opaque.
PdfViewerColor pdfFocusColor(const ColorScheme& colorScheme);

// Layout hooks: each page's size in points to the rectangles of the book's geometry.
PdfPageLayout handbookHorizontalPageLayout(const std::vector<Size>& pageSizes, Size viewSize,
                                           double margin);
PdfPageLayout handbookVerticalDoublePageLayout(const std::vector<Size>& pageSizes, Size viewSize,
                                               double margin);

// Paints the searcher's matches of `pageNumber` into `pageRect`; nothing without a searcher.
void pdfSearchMatchPaintCallback(const Cairo::RefPtr<Cairo::Context>& canvas, const Rect& pageRect,
                                 int pageNumber, PdfViewerControllerHolding& holder);

// `holder` and `sharedBudget` are not owned and outlive the viewer.
PdfViewerParams handbookPdfViewerParams(PdfViewerControllerHolding& holder,
                                        const PdfDocumentConfig& config,
                                        const std::string& filePath,
                                        PdfImageCacheBudget& sharedBudget, bool isVisible,
                                        PdfViewerColor linkColor, int64_t imageCacheBytes,
                                        std::function<void(const PdfLink&)> onLinkTap,
                                        PdfPageDistribution distribution,
                                        const PdfPageServices& services);

}  // namespace vv
