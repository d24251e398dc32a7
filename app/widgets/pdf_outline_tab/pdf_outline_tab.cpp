#include "app/widgets/pdf_outline_tab/pdf_outline_tab.h"

namespace vv {

PdfOutlineTab::PdfOutlineTab(PdfOutlineNotifier& outline, PdfViewerControllerHolding& holder)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), outline_(outline), holder_(holder) {
  set_name("pdf-outline-tab");
  message_.set_line_wrap(true);
  message_.set_justify(Gtk::JUSTIFY_CENTER);
  message_.set_valign(Gtk::ALIGN_CENTER);
  message_.set_halign(Gtk::ALIGN_CENTER);
  pack_start(message_, Gtk::PACK_EXPAND_WIDGET);
  connection_ = outline_.addListener([this] { rebuild(); });
  rebuild();
}

PdfOutlineTab::~PdfOutlineTab() { connection_.disconnect(); }

void PdfOutlineTab::rebuild() {
  const PdfOutline& outline = outline_.value();
  if (!outline) {
    message_.set_text("Table of content becomes available once the PDF loads.");
  } else if (outline->empty()) {
    message_.set_text("This document has no table of content.");
  } else {
    message_.set_text("");
  }
  message_.set_visible(!message_.get_text().empty());
}

}  // namespace vv
