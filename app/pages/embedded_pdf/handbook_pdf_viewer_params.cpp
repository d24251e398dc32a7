/*
 * Assembles the whole parameter set for one book's viewer from plain values and callbacks. Layout,
 * colours and visibility are fixed at the time of the call, so a change in them needs a new set.
 * The callbacks instead keep a reference to the holder and ask it for its state when they run.
 * Configuration, path and services are copied into the callbacks that use them, because those
 * outlive this call.
 */
#include "app/pages/embedded_pdf/handbook_pdf_viewer_params.h"

#include "app/controllers/pdf/pdf_text_searcher_handle.h"
#include "app/navigation/pdf_page_layout_geometry.h"
#include "app/navigation/pdf_zoom_preserving_navigation.h"
#include "app/pages/embedded_pdf/pdf_banners.h"
#include "app/pages/embedded_pdf/pdf_viewer_events.h"
#include "app/shortcuts/gtk/gdk_key_ids.h"
#include "app/theme/color/argb.h"

namespace vv {

PdfViewerColor pdfLinkColor(const ColorScheme& colorScheme) {
  const Argb c = colorScheme.primary;
  // Unpacks red, green and blue from the low 24 bits and ignores the colour's own alpha byte. For
  // example 0xFF336699 gives 51, 102 and 153, so 0.2, 0.4 and 0.6, with alpha 0.12.
  return {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, 0.12};
}

PdfViewerColor pdfFocusColor(const ColorScheme& colorScheme) {
  PdfViewerColor color = pdfLinkColor(colorScheme);
  // Replaces only the opacity, so the ring and the link colour stay the same hue.
  color.alpha = 1;
  return color;
}

// The view size is ignored: the rectangles depend on the page sizes and the margin alone, so
// resizing the window does not change them. The double-page hook works likewise.
PdfPageLayout handbookHorizontalPageLayout(const std::vector<Size>& pageSizes, Size,
                                           double margin) {
  return handbookHorizontalPageLayoutGeometry(pageSizes, margin);
}

PdfPageLayout handbookVerticalDoublePageLayout(const std::vector<Size>& pageSizes, Size,
                                               double margin) {
  return handbookVerticalDoublePageLayoutGeometry(pageSizes, margin);
}

void pdfSearchMatchPaintCallback(const Cairo::RefPtr<Cairo::Context>& canvas, const Rect& pageRect,
                                 int pageNumber, PdfViewerControllerHolding& holder) {
  auto searcher = holder.textSearcher();
  if (!searcher) return;
  // The searcher decides which rectangles and colours to paint; the lambda only draws them. Its
  // channels run from 0 to 255 while Cairo expects 0 to 1, so an alpha of 51 becomes 0.2.
  searcher->paintMatches(
      [&canvas](const Rect& r, const PdfColor& color) {
        canvas->set_source_rgba(color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                                color.alpha / 255.0);
        canvas->rectangle(r.x, r.y, r.width, r.height);
        canvas->fill();
      },
      pageRect, pageNumber);
}

PdfViewerParams handbookPdfViewerParams(PdfViewerControllerHolding& holder,
                                        const PdfDocumentConfig& config,
                                        const std::string& filePath,
                                        PdfImageCacheBudget& sharedBudget, bool isVisible,
                                        PdfViewerColor linkColor, int64_t imageCacheBytes,
                                        std::function<void(const PdfLink&)> onLinkTap,
                                        PdfPageDistribution distribution,
                                        const PdfPageServices& services) {
  PdfViewerParams params;
  params.margin = kPdfPageMargin;
  params.backgroundColor = {158 / 255.0, 158 / 255.0, 158 / 255.0, 1};
  // There is no default case, which lets a compiler that checks enum switches point out a
  // distribution added later.
  switch (distribution) {
    case PdfPageDistribution::verticalSingle:
      params.layoutPages = nullptr;  // the viewer's standard single column
      break;
    case PdfPageDistribution::verticalDouble:
      params.layoutPages = handbookVerticalDoublePageLayout;
      break;
    case PdfPageDistribution::horizontalSingle:
      params.layoutPages = handbookHorizontalPageLayout;
      break;
  }
  // This one flag keeps the anchors and the wheel direction consistent. A horizontal row starts at
  // a page's left edge, ends at its right and scrolls sideways with the wheel; both vertical
  // layouts, single and double, run from top to bottom.
  const bool horizontal = distribution == PdfPageDistribution::horizontalSingle;
  params.pageAnchor = horizontal ? PdfPageAnchor::left : PdfPageAnchor::top;
  params.pageAnchorEnd = horizontal ? PdfPageAnchor::right : PdfPageAnchor::bottom;
  params.pageShadow = PdfPageShadow{{0, 0, 0, 0.54}, {2, 2}, 4, 2};
  params.panEnabled = true;
  params.scaleEnabled = true;
  params.flingFrictionCoefficient = 0.0000135;
  params.scrollByMouseWheel = 0.2;
  params.scrollHorizontallyByMouseWheel = horizontal;
  params.enableKeyboardNavigation = true;
  params.scrollByArrowKey = 25;
  // A hidden page keeps its viewer but does not render; the viewer part sends a new set when
  // visibility flips.
  params.renderingActive = isVisible;
  params.maxImageBytesCachedOnMemory = imageCacheBytes;
  params.sharedImageBudget = &sharedBudget;
  params.horizontalCacheExtent = 1.0;
  params.verticalCacheExtent = 1.0;
  params.linkColor = linkColor;
  params.onLinkTap = std::move(onLinkTap);
  // The searcher is looked up at each paint, so one that is created or replaced later shows its
  // matches without new parameters.
  params.pagePaintCallbacks.push_back(
      [&holder](const Cairo::RefPtr<Cairo::Context>& canvas, const Rect& pageRect, int page) {
        pdfSearchMatchPaintCallback(canvas, pageRect, page, holder);
      });
  // Only the key and the state of Shift are passed on. The handler's optional result goes back to
  // the viewer unchanged, so an empty answer stays distinct from true and false.
  params.onKey = [&holder](const GdkEventKey& event) -> std::optional<bool> {
    return handlePdfViewerPageKey(holder, logicalKeyFromGdk(event.keyval),
                                  (event.state & GDK_SHIFT_MASK) != 0);
  };
  params.loadingBannerBuilder = [config](int64_t loaded, std::optional<int64_t> total) {
    return static_cast<Gtk::Widget*>(Gtk::make_managed<PdfLoadingBanner>(config, loaded, total));
  };
  // Building the banner is also what reports the error, so each banner the viewer asks for
  // produces one report, made before the widget exists.
  params.errorBannerBuilder = [config, filePath, services](std::exception_ptr error,
                                                           const std::string& stackTrace) {
    services.report(error, stackTrace, "while rendering PDF file " + filePath);
    return static_cast<Gtk::Widget*>(Gtk::make_managed<PdfErrorBanner>(filePath, config));
  };
  // The three document events below only forward to handlers that work on the holder; they keep no
  // state here.
  params.onDocumentChanged = [&holder](std::shared_ptr<PdfDocument> document) {
    _handleDocumentChanged(std::move(document), holder);
  };
  params.onDocumentLoadFinished = [&holder, config, filePath, services](
                                      std::shared_ptr<PdfDocument> document, bool succeeded) {
    _handleDocumentLoadFinished(holder, config, std::move(document), filePath, succeeded, services);
  };
  params.onViewerReady = [&holder](std::shared_ptr<PdfDocument> document,
                                   PdfViewerController& controller) {
    _handleViewerReady(std::move(document), controller, holder);
  };
  return params;
}

}  // namespace vv
