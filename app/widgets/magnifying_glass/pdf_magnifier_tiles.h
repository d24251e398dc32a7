#pragma once
// Which regions of which pages lie under the magnifying glass over a PDF book (GTK-free): each
// page that the lens's document rectangle overlaps gives one region, in whole pixels of the page
// rendered at the lens's scale, so that only what the lens shows is rendered, at exactly the
// density it needs.

#include <vector>

#include "base/geometry.h"
#include "pdf/api/pdf_render.h"

namespace vv {

// A page region to render: PdfRenderRequest's fields (page index, x, y, width, height, and the
// whole page's size at the render scale).
using PdfMagnifierTile = PdfRenderRequest;

// The regions under `documentRect` (viewer layout coordinates) of the pages laid out at
// `pageRects`, at `scale` pixels per layout unit; none when the scale is not a finite positive
// number.
std::vector<PdfMagnifierTile> pdfMagnifierTiles(const Rect& documentRect,
                                                const std::vector<Rect>& pageRects, double scale);

// The layout rectangle that `tile` of the page at `pageRect` covers.
Rect pdfMagnifierTileRect(const PdfMagnifierTile& tile, const Rect& pageRect);

}  // namespace vv
