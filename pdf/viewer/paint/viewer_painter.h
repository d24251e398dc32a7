#pragma once
// Paints one frame of the viewer: the background, and for every page in view its shadow, its
// images (preview, stand-ins, sharp tiles), the tinted link areas, the text selection and the
// host's page paint callbacks. Coordinates are the viewer's logical pixels.

#include <cairomm/context.h>

#include <optional>
#include <vector>

#include "pdf/viewer/layout/viewport.h"
#include "pdf/viewer/page/page_resources.h"
#include "pdf/viewer/page/text_selection.h"
#include "pdf/viewer/pdf_viewer_params.h"
#include "pdf/viewer/render/page_renderer.h"

namespace vv {

struct ViewerPaintInput {
  const PdfViewport& viewport;
  const std::vector<Size>& pageSizes;
  double deviceScale;
  const PdfViewerParams& params;
  PageRenderer& renderer;
  PageResources& resources;
  const PdfTextSelection& selection;
};

// The selection highlight: translucent blue.
inline constexpr PdfViewerColor kPdfSelectionColor{0.16, 0.45, 0.95, 0.35};

// How far a page's shadow reaches beyond the page on each side, in logical pixels.
PdfViewInsets pdfPageShadowReach(const std::optional<PdfPageShadow>& shadow);

// Returns whether every page in view is shown sharp.
bool paintPdfViewer(const Cairo::RefPtr<Cairo::Context>& cr, const ViewerPaintInput& in);

// A page-space rectangle (points from the page's top-left corner) on the page drawn at
// `pageViewRect`.
Rect pageSpaceToView(const Rect& pageSpaceRect, const Rect& pageViewRect, Size pageSize);

}  // namespace vv
