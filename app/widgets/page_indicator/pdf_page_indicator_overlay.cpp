/*
 * Draws the page label over the page and keeps its accessible description in step. Both listeners
 * lead to _handleControllerChanged, which asks for a redraw only when the text differs from text_.
 * The label's place is not stored: labelRect measures the text and reads the allocation on each
 * call, so drawing follows a resize.
 */
#include "app/widgets/page_indicator/pdf_page_indicator_overlay.h"

#include <cmath>

#include "app/toolkit/cairo_paths.h"
#include "app/toolkit/drawn_accessible.h"
#include "app/widgets/page_indicator/page_indicator_geometry.h"

namespace vv {

PdfPageIndicatorOverlay::PdfPageIndicatorOverlay(PdfViewerController& controller,
                                                 PageSettledNotifier& pageSettled)
    : Glib::ObjectBase("VvPdfPageIndicatorOverlay"),
      _controller(&controller),
      pageSettled_(&pageSettled) {
  installDrawnAccessible(*this);
  // Drawn into its parent's window: a window of its own would catch the pointer.
  set_has_window(false);
  set_can_focus(false);
  listen();
}

PdfPageIndicatorOverlay::~PdfPageIndicatorOverlay() {
  // Both listeners capture this, so they must be gone before the object is.
  controllerConnection_.disconnect();
  settledConnection_.disconnect();
}

void PdfPageIndicatorOverlay::setController(PdfViewerController& controller,
                                            PageSettledNotifier& pageSettled) {
  if (&controller == _controller && &pageSettled == pageSettled_) return;
  _controller = &controller;
  pageSettled_ = &pageSettled;
  listen();
}

void PdfPageIndicatorOverlay::listen() {
  // The old sources are let go first; otherwise a replaced controller would go on triggering
  // updates here.
  controllerConnection_.disconnect();
  settledConnection_.disconnect();
  controllerConnection_ = _controller->addListener([this] { _handleControllerChanged(); });
  settledConnection_ = pageSettled_->addListener([this] { _handleControllerChanged(); });
  // Takes over the current page at once instead of waiting for the next notification.
  _handleControllerChanged();
}

void PdfPageIndicatorOverlay::_handleControllerChanged() {
  auto text = pdfPageIndicatorText(*_controller);
  // Two empty values compare equal, so a viewer that stays without a page causes no redraws.
  if (text == text_) return;
  text_ = std::move(text);
  tellScreenReaders(labelRect());
  queue_draw();
}

void PdfPageIndicatorOverlay::tellScreenReaders(const std::optional<Rect>& label) {
  DrawnAccessibleFace face;
  // Without a label the face stays empty and is still set, so the former page number is not left
  // for screen readers.
  if (text_ && label) face.parts.push_back({ATK_ROLE_LABEL, *text_, *text_, *label});
  setDrawnAccessibleFace(*this, std::move(face));
}

Glib::RefPtr<Pango::Layout> PdfPageIndicatorOverlay::textLayout() {
  auto layout = create_pango_layout(*text_);
  Pango::FontDescription font = get_style_context()->get_font();
  // An absolute size is given in Pango units, hence the factor; unlike a size in points, it does
  // not scale with the font resolution.
  font.set_absolute_size(PageIndicatorStyle::kFontSize * PANGO_SCALE);
  layout->set_font_description(font);
  return layout;
}

std::optional<Rect> PdfPageIndicatorOverlay::labelRect() {
  // This check must come first, because textLayout dereferences text_.
  if (!text_) return std::nullopt;
  int textWidth = 0, textHeight = 0;
  textLayout()->get_pixel_size(textWidth, textHeight);
  const Size area{static_cast<double>(get_allocated_width()),
                  static_cast<double>(get_allocated_height())};
  return pageIndicatorRect(area, pageIndicatorBoxSize({static_cast<double>(textWidth),
                                                       static_cast<double>(textHeight)}));
}

bool PdfPageIndicatorOverlay::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const auto label = labelRect();
  if (!label) return true;
  const Rect box = *label;
  tellScreenReaders(box);  // the place may have moved with the page's size
  auto layout = textLayout();
  cr->set_source_rgba(0, 0, 0, PageIndicatorStyle::kBackgroundOpacity);
  roundedRectanglePath(cr, box, PageIndicatorStyle::kCornerRadius);
  cr->fill();
  cr->set_source_rgb(1, 1, 1);
  // The box was the text size plus padding on both sides, so this offset centres the text: a box
  // at 728, 564 puts it at 738, 568.
  cr->move_to(box.x + PageIndicatorStyle::kHorizontalPadding,
              box.y + PageIndicatorStyle::kVerticalPadding);
  layout->show_in_cairo_context(cr);
  return true;
}

}  // namespace vv
