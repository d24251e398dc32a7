#include "app/widgets/pdf_thumbnails_tab/pdf_thumbnails_tab.h"

namespace vv {

PdfThumbnailsTab::PdfThumbnailsTab(PdfDocumentRefNotifier& documentRef,
                                   PdfViewerControllerHolding& holder,
                                   ValueNotifier<PdfPageDistribution>& pageDistribution)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      documentRef_(documentRef),
      holder_(holder),
      pageDistribution_(pageDistribution) {
  set_name("pdf-thumbnails-tab");
  message_.set_line_wrap(true);
  message_.set_justify(Gtk::JUSTIFY_CENTER);
  message_.set_valign(Gtk::ALIGN_CENTER);
  message_.set_halign(Gtk::ALIGN_CENTER);
  pack_start(message_, Gtk::PACK_EXPAND_WIDGET);
  connection_ = documentRef_.addListener([this] { rebuild(); });
  rebuild();
}

PdfThumbnailsTab::~PdfThumbnailsTab() { connection_.disconnect(); }

void PdfThumbnailsTab::rebuild() {
  message_.set_text(documentRef_.value() ? "" : "Thumbnails become available once the PDF loads.");
  message_.set_visible(!message_.get_text().empty());
}

}  // namespace vv
