#include "pdf/viewer/thumbnail/pdf_page_thumbnail_view.h"

#include <gdkmm/general.h>

#include <algorithm>
#include <cmath>

namespace vv {
namespace {

constexpr double kCornerRadius = 8;
// Black at alpha 20 of 255, offset (0, 1), blurred over 4 pixels.
constexpr double kShadowAlpha = 20.0 / 255.0;
constexpr double kShadowOffsetY = 1;
constexpr int kShadowSteps = 4;

void roundedRect(const Cairo::RefPtr<Cairo::Context>& cr, const Rect& r, double radius) {
  // At most half the shorter side, so that opposite corners do not overlap on very small pages.
  radius = std::min({radius, r.width / 2, r.height / 2});
  const double degrees = M_PI / 180.0;
  // Without a new sub-path cairo would join the previous current point to the first arc. The
  // straight edges come from cairo linking each arc to the next.
  cr->begin_new_sub_path();
  cr->arc(r.right() - radius, r.top() + radius, radius, -90 * degrees, 0);
  cr->arc(r.right() - radius, r.bottom() - radius, radius, 0, 90 * degrees);
  cr->arc(r.left() + radius, r.bottom() - radius, radius, 90 * degrees, 180 * degrees);
  cr->arc(r.left() + radius, r.top() + radius, radius, 180 * degrees, 270 * degrees);
  cr->close_path();
}

}  // namespace

PdfPageThumbnailView::PdfPageThumbnailView(std::shared_ptr<PdfThumbnailRenderer> renderer)
    : renderer_(std::move(renderer)) {
  set_name("pdf-page-thumbnail");
}

PdfPageThumbnailView::~PdfPageThumbnailView() { drop(); }

void PdfPageThumbnailView::setPage(int pageIndex) {
  if (pageIndex == page_) return;
  drop();
  page_ = pageIndex;
  queue_draw();
}

void PdfPageThumbnailView::setHorizontalAlignment(double xalign) {
  xalign = std::clamp(xalign, 0.0, 1.0);
  if (xalign == xalign_) return;
  xalign_ = xalign;
  queue_draw();
}

void PdfPageThumbnailView::setBorderColor(const Gdk::RGBA& color) {
  if (color == border_) return;
  border_ = color;
  queue_draw();
}

void PdfPageThumbnailView::setMaxDpi(double dpi) {
  if (dpi <= 0 || dpi == maxDpi_) return;
  maxDpi_ = dpi;
  drop();
  queue_draw();
}

// Empty when there is no page to show or no room for it. A 400 × 600 point page in a 108 × 209
// widget has a box of 100 × 200, so the scale is 0.25 and the page 100 × 150, at y 29.
Rect PdfPageThumbnailView::pageRect() const {
  const auto& document = renderer_->document();
  if (!document || page_ < 0 || page_ >= document->pageCount()) return {};
  const Size points = document->pageSize(page_);
  const double boxWidth = get_allocated_width() - 2 * kShadowMargin;
  const double boxHeight = get_allocated_height() - 2 * kShadowMargin - kShadowOffsetY;
  if (points.width <= 0 || points.height <= 0 || boxWidth <= 0 || boxHeight <= 0) return {};
  const double scale = std::min(boxWidth / points.width, boxHeight / points.height);
  // Whole pixels, so that the image meets the border without a seam.
  const double width = std::max(1.0, std::floor(points.width * scale));
  const double height = std::max(1.0, std::floor(points.height * scale));
  const double x = std::round(kShadowMargin + (boxWidth - width) * xalign_);
  const double y = std::round(kShadowMargin + (boxHeight - height) / 2);
  return {x, y, width, height};
}

// A width of 0 tells callers that there is nothing to render. For a 400 × 600 point page drawn 100
// wide at scale factor 2, this is half a pixel per point, so 200 × 300 pixels.
ThumbnailKey PdfPageThumbnailView::renderKey() const {
  const Rect rect = pageRect();
  if (rect.isEmpty()) return {page_, 0, 0};
  const Size points = renderer_->document()->pageSize(page_);
  // Device pixels, but never finer than the page at maxDpi_.
  const double pixelsPerPoint =
      std::min(rect.width * get_scale_factor() / points.width, maxDpi_ / 72.0);
  return {page_, std::max(1, static_cast<int>(std::lround(points.width * pixelsPerPoint))),
          std::max(1, static_cast<int>(std::lround(points.height * pixelsPerPoint)))};
}

bool PdfPageThumbnailView::showsImage() {
  const ThumbnailKey key = renderKey();
  // The lookup also marks the image as recently used.
  return key.width > 0 && renderer_->image(key);
}

void PdfPageThumbnailView::prefetch() {
  // An unmapped view must not start a render, since the cancel on unmapping has already passed.
  if (get_mapped()) ask();
}

void PdfPageThumbnailView::ask() {
  const ThumbnailKey key = renderKey();
  if (key.width <= 0) return;
  if (ticket_ != 0) {
    // Repeated draws while waiting keep the same request; only a changed page or size replaces it.
    if (key == asked_) return;
    drop();
  }
  asked_ = key;
  // The callback arrives through the dispatcher, after this call has returned, so it cannot be
  // overwritten by the assignment. A refused request leaves the ticket at 0, and a later draw asks
  // again.
  ticket_ = renderer_->request(key, [this] {
    ticket_ = 0;
    queue_draw();
  });
}

void PdfPageThumbnailView::drop() {
  if (ticket_ == 0) return;
  renderer_->cancel(ticket_);
  ticket_ = 0;
}

void PdfPageThumbnailView::on_unmap() {
  drop();
  Gtk::DrawingArea::on_unmap();
}

void PdfPageThumbnailView::on_size_allocate(Gtk::Allocation& allocation) {
  // The base class stores the new allocation, which renderKey reads below, so it goes first.
  Gtk::DrawingArea::on_size_allocate(allocation);
  // A render for the old size is no longer wanted; the next draw asks for the new one.
  if (ticket_ != 0 && renderKey() != asked_) drop();
}

bool PdfPageThumbnailView::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const Rect rect = pageRect();
  if (rect.isEmpty()) return true;

  // The shadow: rings of falling alpha under the page, one pixel further out each.
  for (int step = kShadowSteps; step >= 1; --step) {
    const double spread = step;
    roundedRect(cr,
                {rect.x - spread, rect.y - spread + kShadowOffsetY, rect.width + 2 * spread,
                 rect.height + 2 * spread},
                kCornerRadius + spread);
    // The rings overlap, so the shadow darkens towards the page. Step 4 is painted with an eighth
    // of kShadowAlpha and step 1 with half of it, on top of the wider ones.
    cr->set_source_rgba(0, 0, 0, kShadowAlpha / kShadowSteps * (kShadowSteps + 1 - step) / 2);
    cr->fill();
  }

  const ThumbnailKey key = renderKey();
  Cairo::RefPtr<Cairo::ImageSurface> image = renderer_->image(key);
  cr->save();
  roundedRect(cr, rect, kCornerRadius);
  cr->clip();
  if (image) {
    // White goes under the image, so transparent parts of the rendering look like paper.
    cr->set_source_rgb(1, 1, 1);
    cr->paint();
    cr->translate(rect.x, rect.y);
    // Maps image pixels to widget units: an image 200 pixels wide on a page 100 units wide is
    // scaled by 0.5.
    cr->scale(rect.width / image->get_width(), rect.height / image->get_height());
    cr->set_source(image, 0, 0);
    auto pattern = cr->get_source();
    cairo_pattern_set_filter(pattern->cobj(), CAIRO_FILTER_GOOD);
    cr->paint();
  } else {
    // A neutral stand-in of the page's size until the rendering arrives.
    cr->set_source_rgb(0.94, 0.94, 0.94);
    cr->paint();
    if (!renderer_->isUnavailable(key)) ask();
  }
  cr->restore();

  // Half a pixel inwards, so that the one-pixel line covers whole pixels instead of straddling
  // two. It is drawn after the restore, because the clip would cut into it.
  roundedRect(cr, {rect.x + 0.5, rect.y + 0.5, rect.width - 1, rect.height - 1},
              kCornerRadius - 0.5);
  cr->set_line_width(1);
  Gdk::Cairo::set_source_rgba(cr, border_);
  cr->stroke();
  return true;
}

}  // namespace vv
