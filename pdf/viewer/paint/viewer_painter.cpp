/*
 * Draws a frame back to front: background, then for each page near the view its shadow, white
 * paper, image layers, link tints, selection and host callbacks. Page positions come from the
 * viewport's layout and are converted to view pixels, while images come from the renderer and
 * links and text from the page resources. Painting is also what starts the loading of links, so a
 * frame may lack them until a later repaint. The result combines the completeness the renderer
 * reports for each visible page.
 */
#include "pdf/viewer/paint/viewer_painter.h"

#include <algorithm>
#include <cmath>

namespace vv {
namespace {

void setColor(const Cairo::RefPtr<Cairo::Context>& cr, const PdfViewerColor& c) {
  cr->set_source_rgba(c.red, c.green, c.blue, c.alpha);
}

void fillRect(const Cairo::RefPtr<Cairo::Context>& cr, const Rect& r) {
  cr->rectangle(r.x, r.y, r.width, r.height);
  cr->fill();
}

// A box shadow: the spread rectangle, then rings fading out over the blur radius.
void paintShadow(const Cairo::RefPtr<Cairo::Context>& cr, const Rect& page,
                 const PdfPageShadow& shadow) {
  const Rect base{page.x + shadow.offset.x - shadow.spreadRadius,
                  page.y + shadow.offset.y - shadow.spreadRadius,
                  page.width + 2 * shadow.spreadRadius, page.height + 2 * shadow.spreadRadius};
  // At least one step avoids dividing by zero when there is no blur. A blur of 4 gives 4 steps of
  // 1 and five rectangles, grown by 2 down to -2.
  const int steps = std::max(1, static_cast<int>(std::ceil(shadow.blurRadius)));
  const double step = shadow.blurRadius / steps;
  for (int i = steps; i >= 0; --i) {
    const double grow = i * step - shadow.blurRadius / 2;
    PdfViewerColor color = shadow.color;
    // Each rectangle gets an equal share of the alpha. They overlap most in the middle, so the
    // shadow is densest there and thins outwards.
    color.alpha *= 1.0 / (steps + 1);
    setColor(cr, color);
    fillRect(cr, {base.x - grow, base.y - grow, base.width + 2 * grow, base.height + 2 * grow});
  }
}

void paintLayers(const Cairo::RefPtr<Cairo::Context>& cr,
                 const std::vector<PageRenderer::Layer>& layers, const Rect& pageView,
                 const Rect& pageRect, double deviceScale) {
  // Sharp tiles go pixel for pixel from the page's top left, snapped to device pixels.
  const double originX = std::round(pageView.x * deviceScale);
  const double originY = std::round(pageView.y * deviceScale);
  for (const auto& layer : layers) {
    const auto& r = layer.request;
    cr->save();
    if (layer.sharp) {
      // Undoing the device scale makes one unit one device pixel, so the tile's own pixel offsets
      // and size can be used directly.
      cr->scale(1 / deviceScale, 1 / deviceScale);
      const double x = originX + r.x, y = originY + r.y;
      cr->set_source(layer.surface, x, y);
      // Tile and device pixels coincide here, so filtering could only blur the image.
      cairo_pattern_set_filter(cairo_get_source(cr->cobj()), CAIRO_FILTER_NEAREST);
      cr->rectangle(x, y, r.width, r.height);
      cr->fill();
    } else {
      const Rect doc = tileDocumentRect(r, pageRect);
      const double zoom = pageView.width / pageRect.width;
      const Rect view{pageView.x + (doc.x - pageRect.x) * zoom,
                      pageView.y + (doc.y - pageRect.y) * zoom, doc.width * zoom,
                      doc.height * zoom};
      cr->rectangle(view.x, view.y, view.width, view.height);
      // The paint below fills the whole clip, so it is first narrowed to this tile's area.
      cr->clip();
      cr->translate(view.x, view.y);
      // Stretches the image to its place: 256 pixels shown over 128 view units scale by 0.5.
      cr->scale(view.width / r.width, view.height / r.height);
      cr->set_source(layer.surface, 0, 0);
      // Stand-ins show briefly: a cheap filter keeps those frames fast.
      cairo_pattern_set_filter(cairo_get_source(cr->cobj()), CAIRO_FILTER_BILINEAR);
      cr->paint();
    }
    cr->restore();
  }
}

}  // namespace

PdfViewInsets pdfPageShadowReach(const std::optional<PdfPageShadow>& shadow) {
  if (!shadow) return {};
  // As paintShadow draws it: the spread rectangle at the offset, grown by half the blur.
  const double around = shadow->spreadRadius + shadow->blurRadius / 2;
  // The offset shortens one side and lengthens the opposite one, never below zero. Spread 2, blur
  // 4 and offset (0, 2) reach 4 left and right, 2 above and 6 below.
  return {std::max(0.0, around - shadow->offset.x), std::max(0.0, around - shadow->offset.y),
          std::max(0.0, around + shadow->offset.x), std::max(0.0, around + shadow->offset.y)};
}

Rect pageSpaceToView(const Rect& r, const Rect& pageView, Size pageSize) {
  // Guards the divisions below; an empty result paints nothing.
  if (pageSize.isEmpty()) return {};
  const double sx = pageView.width / pageSize.width, sy = pageView.height / pageSize.height;
  return {pageView.x + r.x * sx, pageView.y + r.y * sy, r.width * sx, r.height * sy};
}

bool paintPdfViewer(const Cairo::RefPtr<Cairo::Context>& cr, const ViewerPaintInput& in) {
  setColor(cr, in.params.backgroundColor);
  cr->paint();
  const PdfViewport& viewport = in.viewport;
  if (!viewport.hasLayout()) return false;
  const Rect visible = viewport.visibleRect();
  // Shadows reach a little beyond their page.
  const double reach = 16 / viewport.zoom();
  // The margin is 16 view pixels expressed in document units, so at zoom 2 it is 8.
  const Rect reachable{visible.x - reach, visible.y - reach, visible.width + 2 * reach,
                       visible.height + 2 * reach};
  const auto& rects = viewport.layout().pageRects;
  bool sharp = true;
  for (size_t i = 0; i < rects.size(); ++i) {
    const Rect& pageRect = rects[i];
    if (!pageRect.overlaps(reachable)) continue;
    const int page = static_cast<int>(i);
    const Rect pageView = viewport.documentToView(pageRect);
    if (in.params.pageShadow) paintShadow(cr, pageView, *in.params.pageShadow);
    cr->set_source_rgb(1, 1, 1);
    fillRect(cr, pageView);
    // A page that is only near the view needs its shadow and paper; it asks for no tiles or links
    // and doesn't affect the sharp result.
    if (!pageRect.overlaps(visible)) continue;

    bool complete = true;
    auto layers = in.renderer.layers(page, pageRect, visible, complete);
    sharp = sharp && complete;
    cr->save();
    cr->rectangle(pageView.x, pageView.y, pageView.width, pageView.height);
    cr->clip();
    paintLayers(cr, layers, pageView, pageRect, in.deviceScale);

    // Without a known page size the laid-out size serves, which makes the scale equal to the zoom.
    const Size pageSize = i < in.pageSizes.size() ? in.pageSizes[i] : pageRect.size();
    if (in.params.linkColor.alpha > 0) {
      if (const auto* links = in.resources.links(page)) {
        setColor(cr, in.params.linkColor);
        for (const auto& link : *links)
          fillRect(cr, pageSpaceToView(link.rect, pageView, pageSize));
      }
    }
    if (in.selection.page == page && !in.selection.isEmpty()) {
      // Uses loadedText so that painting starts no text load; the highlight is left out while the
      // text isn't there.
      if (const auto* text = in.resources.loadedText(page)) {
        setColor(cr, kPdfSelectionColor);
        for (const Rect& r :
             pdfTextSelectionRects(*text, in.selection.start(), in.selection.end())) {
          fillRect(cr, pageSpaceToView(r, pageView, pageSize));
        }
      }
    }
    // Ends the clip to the page first, so callbacks may also draw outside it.
    cr->restore();
    for (const auto& callback : in.params.pagePaintCallbacks) {
      if (!callback) continue;
      // Each callback gets its own saved state, so its colours or transforms don't leak into the
      // next one or the next page.
      cr->save();
      callback(cr, pageView, page + 1);
      cr->restore();
    }
  }
  return sharp;
}

}  // namespace vv
